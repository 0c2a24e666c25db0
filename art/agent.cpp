/*
 * Runs the outside agent once for an art request and turns every way the run can end into an
 * outcome. generate checks the options, makes the work and art folders and hashes the readable
 * references. It then starts the agent with the prompt on stdin, its arguments from agent_args and
 * an environment that agent_env has stripped of the two API keys. Afterwards it lists the session
 * records once: an image found by pull_image is stored through write_art, otherwise diagnose
 * explains the failure, and standard error and the time limit can override that. available runs a
 * short version probe.
 */
#include "art/agent.hpp"

#include "art/codec.hpp"
#include "art/diagnose.hpp"
#include "art/files.hpp"
#include "art/scan.hpp"
#include "art/text.hpp"
#include "art/texts.hpp"
#include "process/run.hpp"
#include "text/fill.hpp"
#include "text/utf8.hpp"

#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

namespace morv::art {
namespace {

// Characters of standard error shown when the agent failed without leaving a message of its own in
// its record.
constexpr std::size_t kStderrTail = 400;
// Bytes of standard error that always hold its last kStderrTail characters: a
// character, or an invalid sequence read as one, takes at most 4 bytes, and a
// cut through one spoils at most 3 bytes at the front.
constexpr std::size_t kStderrKeep = kStderrTail * 4 + 3;
// The chat shows this many characters of what the agent said.
constexpr std::size_t kSaidShown = 300;

// Whole minutes are shown as minutes, anything else as seconds rounded up: 900000 ms gives 15
// minutes, 90000 ms gives 90 seconds and 1500 ms gives 2 seconds.
std::string limit_line(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  const std::string amount = ms % 60000 == 0 ? text::fill(art_texts::kMinutes, {{"count", ms / 60000}})
                                             : text::fill(art_texts::kSeconds, {{"count", (ms + 999) / 1000}});
  return text::fill(art_texts::kTimeLimit, {{"amount", amount}});
}

// `said` with the time-limit line as its last line, cut from the front so
// that the line is among what the chat shows.
std::string with_limit_line(std::string_view said, std::chrono::milliseconds limit) {
  const std::string line = limit_line(limit);
  // Leaves room for the line and the newline before it: with a 40-character line the last 259
  // characters of said are kept, so the joined text is at most 300.
  std::string text = last_scalars(said, kSaidShown - scalar_count(line) - 1);
  // Empty text and text already ending in a newline get none, so the limit line stands on its own
  // line with no blank line before it.
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + line;
}

Result<void, std::string> create_dir(const std::filesystem::path& dir, std::string_view what) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A path that is there as something other than a folder fails as not_a_directory, whatever
  // create_directories reported.
  if (!ec && !std::filesystem::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) return text::fill(art_texts::kFailedAt, {{"what", what}, {"path", dir.string()}, {"why", ec.message()}});
  return {};
}

// What failed of our own handling of the agent's pipes.
std::string failure_text(const process::RunFailure& failure) {
  // Kept for a step value that none of the cases names.
  const char* what = art_texts::kCannotWaitForEnd;
  switch (failure.step) {
    case process::RunFailure::no_pipe: what = art_texts::kNoPipe; break;
    case process::RunFailure::pipe_not_ready: what = art_texts::kPipeNotReady; break;
    case process::RunFailure::cannot_wait: what = art_texts::kCannotWait; break;
    case process::RunFailure::cannot_write_input: what = art_texts::kCannotWritePrompt; break;
    case process::RunFailure::cannot_read: what = art_texts::kCannotRead; break;
    case process::RunFailure::cannot_wait_for_end: what = art_texts::kCannotWaitForEnd; break;
  }
  // The failure's saved error number is put back into errno so that errno_text describes the
  // failing step with it.
  errno = failure.error;
  return errno_text(what);
}

bool starts_with_key(const std::string& entry, std::string_view key) {
  // The name must be followed at once by '=': OPENAI_API_KEY=x matches, while OPENAI_API_KEY_OLD=x
  // and a bare OPENAI_API_KEY do not.
  return entry.size() > key.size() && entry.compare(0, key.size(), key) == 0 && entry[key.size()] == '=';
}

}  // namespace

Result<void, std::string> refuse_options(const GenerateOptions& options) {
  if (options.mark.empty()) {
    return std::string(art_texts::kEmptyMark);
  }
  if (options.model && !options.model->empty() && options.model->front() == '-') {
    return text::fill(art_texts::kDashModel, {{"model", *options.model}});
  }
  return {};
}

std::vector<std::string> agent_args(const GenerateOptions& options) {
  // With model m1 and one reference a.png the list is exec --sandbox workspace-write
  // --skip-git-repo-check -m m1 -i a.png -, with the references in the order given.
  std::vector<std::string> args{"exec", "--sandbox", "workspace-write", "--skip-git-repo-check"};
  if (options.model) {
    args.emplace_back("-m");
    args.push_back(*options.model);
  }
  for (const auto& ref : options.refs) {
    args.emplace_back("-i");
    args.push_back(ref.string());
  }
  args.emplace_back("-");
  return args;
}

std::vector<std::string> agent_env(const std::vector<std::string>& environment) {
  std::vector<std::string> kept;
  kept.reserve(environment.size());
  for (const auto& entry : environment) {
    // Every other entry is kept in its order, duplicates included; the probe in available passes
    // the environment unchanged.
    if (starts_with_key(entry, "OPENAI_API_KEY") || starts_with_key(entry, "CODEX_API_KEY")) continue;
    kept.push_back(entry);
  }
  return kept;
}

Result<GenerateOutcome, std::string> generate(const GenerateOptions& options) {
  // Options and folders are checked first, so a refused option or a folder that cannot be made
  // starts no agent.
  if (auto allowed = refuse_options(options); !allowed) return std::move(allowed).error();
  if (auto made = create_dir(options.work_dir, art_texts::kNoWorkDir); !made) {
    return std::move(made).error();
  }
  if (auto made = create_dir(options.art_dir, art_texts::kNoArtDir); !made) return std::move(made).error();

  std::set<std::string> reference_hashes;
  for (const auto& ref : options.refs) {
    // A reference that cannot be read is left out of the hashes rather than failing the run; the
    // hashes go to pull_image with the mark.
    if (const auto bytes = read_whole(ref)) reference_hashes.insert(sha256_of(*bytes));
  }
  const process::Launch launch{.program = kAgentProgram,
                               .args = agent_args(options),
                               .cwd = options.work_dir,
                               .env = agent_env(process::own_environment()),
                               .time_limit = options.time_limit,
                               .err_keep = kStderrKeep};

  // Taken before the launch, so that the time given to records comes before anything the agent
  // writes.
  const WallTime start = std::chrono::system_clock::now();
  auto end = process::run_piped(launch, options.prompt);
  // Only a failure of the host's own pipe handling is an error; every ending of the agent itself
  // becomes an outcome.
  if (!end) return failure_text(end.error());
  const process::ProcessEnd& agent = end.value();
  // An agent that never started is the unavailable outcome, with nothing said and no limit
  // reading.
  if (!agent.started) return GenerateOutcome{NotGenerated{"unavailable", "", std::nullopt}};

  // One listing serves the image search and the diagnosis.
  const auto found = records(options.sessions_dir, start);
  if (const auto image = pull_image(found, options.mark, reference_hashes)) {
    auto stored = write_art(options.art_dir, *image);
    // An image was found but could not be stored: this is an error, not an outcome.
    if (!stored) return stored.error();
    return GenerateOutcome{Generated{std::move(stored).value(), image->size()}};
  }
  Diagnosis diagnosis = diagnose(found, options.mark);
  // Standard error stands in for what the agent said only when the agent failed and its record
  // gave no message; it is repaired as UTF-8 and cut to its last kStderrTail characters.
  if (agent.failed && diagnosis.said.empty()) {
    diagnosis.kind = "died";
    diagnosis.said = last_scalars(utf8::repaired(agent.err_tail), kStderrTail);
  }
  // A run ended at its time limit is died whatever the record showed, refusal included, and keeps
  // any message with the limit line appended.
  if (agent.timed_out) {
    diagnosis.kind = "died";
    diagnosis.said = with_limit_line(diagnosis.said, options.time_limit);
  }
  return GenerateOutcome{NotGenerated{diagnosis.kind, diagnosis.said, diagnosis.limit_percent}};
}

Availability available() {
  const process::Launch probe{.program = kAgentProgram,
                              .args = {"--version"},
                              .cwd = ".",
                              .env = process::own_environment(),
                              .time_limit = kProbeTimeLimit};
  const auto end = process::run_piped(probe, {});
  // A probe whose pipes failed, or that never started, counts as no.
  if (!end || !end.value().started) return Availability::no;
  // Checked before failed, so a probe ended at its limit is silent whatever its exit status.
  if (end.value().timed_out) return Availability::silent;
  return end.value().failed ? Availability::no : Availability::yes;
}

}  // namespace morv::art
