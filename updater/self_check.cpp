#include "updater/self_check.hpp"

#include "process/run.hpp"
#include "text/fill.hpp"
#include "updater/texts.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace morv::updater {

namespace {

using Clock = std::chrono::steady_clock;

// What is kept of each output: more than the answer, so that the answer
// followed or led by anything else is never taken for it.
constexpr std::size_t kKeepBytes = 512;

// The first line, where the loader says which library it could not load.
std::string first_line(const std::string& text) {
  const auto start = text.find_first_not_of("\r\n ");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

std::string ended_how(int status) {
  if (WIFSIGNALED(status)) return text::fill(updater_texts::kSignalled, {{"signal", WTERMSIG(status)}});
  return text::fill(updater_texts::kExited, {{"status", WEXITSTATUS(status)}});
}

std::string failure_text(const process::RunFailure& failure) {
  const char* text = failure.step == process::RunFailure::no_pipe ? updater_texts::kNoCheckPipe
                                                                  : updater_texts::kCannotWaitForAnswer;
  return text::fill(text, {{"why", std::strerror(failure.error)}});
}

}  // namespace

Result<void, std::string> answers_self_check(const std::filesystem::path& program,
                                             std::chrono::milliseconds time_limit) {
  const auto deadline = Clock::now() + time_limit;
  // The path as it is, never looked up on PATH.
  process::Launch check{.program = std::filesystem::absolute(program).string(),
                        .args = {std::string(kSelfCheckFlag)},
                        .cwd = ".",
                        .env = process::own_environment(),
                        .time_limit = time_limit,
                        .err_keep = kKeepBytes,
                        .out_keep = kKeepBytes};
  auto run = process::run_piped(check, {});
  // Another thread's child may briefly hold a copy of the handle the file
  // was written through, until that child's own exec closes it.
  while (run && !run.value().started && run.value().start_error == ETXTBSY && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    check.time_limit = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    run = process::run_piped(check, {});
  }
  if (!run) return failure_text(run.error());
  const process::ProcessEnd& end = run.value();
  if (!end.started) return std::string(std::strerror(end.start_error));
  if (end.timed_out) return text::fill(updater_texts::kTooLate, {{"limit", time_limit.count()}});

  std::string why;
  if (end.failed) {
    why = ended_how(end.status);
  } else if (end.out_tail != kSelfCheckAnswer) {
    why = updater_texts::kNoAnswer;
  } else {
    return {};
  }
  const auto note = first_line(end.err_tail);
  return note.empty() ? why : text::fill(updater_texts::kWithNote, {{"why", why}, {"note", note}});
}

}  // namespace morv::updater
