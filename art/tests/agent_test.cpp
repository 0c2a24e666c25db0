/*
 * Exercises the agent launcher: agent_args and agent_env are checked as plain functions, while
 * generate and available run an agent program found on PATH. MORV_CODEX_SCENARIO picks that
 * program's behavior, and it writes what it received into the MORV_CODEX_DUMP folder: arguments,
 * environment, folder, prompt, open descriptors and process ids. The AgentRunTest fixture points
 * CODEX_HOME and the dump folder at temporary folders and builds the options, so each test picks a
 * scenario, calls generate and reads those files back. Tests of how a run ends also use waitpid to
 * check that no child is left unreaped. An fdopendir defined here counts folder listings for the
 * one test that needs them.
 */
#include "art/agent.hpp"

#include "art/codec.hpp"
#include "art/scan.hpp"
#include "art/tests/fixture.hpp"
#include "testing/processes.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

// Each folder listing of this test program below the folder a test names is
// counted.
namespace {
// Compared as a prefix of the path each listing opens, so listings of subfolders count too. It
// must be a canonical path, because the /proc/self/fd link reads back resolved.
std::string g_listed_below;  // empty: nothing is counted
int g_listings = 0;
}  // namespace

extern "C" DIR* fdopendir(int fd) {
  // Resolved once, on the first call, to the next definition after this one, so every listing
  // still reaches the library's own fdopendir.
  static const auto real = reinterpret_cast<DIR* (*)(int)>(::dlsym(RTLD_NEXT, "fdopendir"));
  if (!g_listed_below.empty()) {
    std::error_code error;
    // The descriptor's /proc/self/fd link names the folder being listed. The error_code form keeps
    // a failed lookup from throwing, and such a listing is simply not counted.
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
    if (!error && path.rfind(g_listed_below, 0) == 0) ++g_listings;
  }
  return real(fd);
}

namespace morv::art {
namespace {

using Strings = std::vector<std::string>;
using morv::testing::answered_within;
using morv::testing::ends_soon;
using morv::testing::listed_pids;
using testing::ScopedEnv;
using testing::TempDir;

// Splits NUL-terminated items: "a\0b\0" gives {"a", "b"}. A last piece with no NUL after it, as in
// "a\0b", is dropped, and empty text gives no items.
Strings split_nul(const std::string& text) {
  Strings items;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\0', from)) != std::string::npos; from = at + 1) {
    items.push_back(text.substr(from, at - from));
  }
  return items;
}

// Arguments come in a fixed order: the four fixed options first, then "-m" and the model only when
// one is set, then one "-i" per reference in the given order, and "-" always last.
TEST(AgentArgs, FixedOptionsThenModelThenImagesThenStdin) {
  GenerateOptions plain;
  EXPECT_EQ(agent_args(plain), (Strings{"exec", "--sandbox", "workspace-write", "--skip-git-repo-check", "-"}));
  GenerateOptions full;
  full.model = "gpt-image";
  full.refs = {"/art/a.png", "/art/b.png"};
  EXPECT_EQ(agent_args(full), (Strings{"exec", "--sandbox", "workspace-write", "--skip-git-repo-check", "-m",
                                       "gpt-image", "-i", "/art/a.png", "-i", "/art/b.png", "-"}));
}

// Only entries whose name is exactly OPENAI_API_KEY or CODEX_API_KEY, followed by "=", are
// dropped. Longer names that share a prefix or suffix stay, as does an entry with no "=", and the
// order is kept.
TEST(AgentEnv, DropsOnlyTheTwoApiKeys) {
  const Strings env{"OPENAI_API_KEY=a", "CODEX_API_KEY=b", "OPENAI_API_KEY_2=c", "MY_CODEX_API_KEY=d", "PATH=/bin",
                    "HOME=/h", "OPENAI_API_KEY"};
  EXPECT_EQ(agent_env(env), (Strings{"OPENAI_API_KEY_2=c", "MY_CODEX_API_KEY=d", "PATH=/bin", "HOME=/h", "OPENAI_API_KEY"}));
}

class AgentRunTest : public ::testing::Test {
 protected:
  // emplace first destroys any ScopedEnv set by an earlier call, so a test may pick a scenario
  // more than once. The mark goes into the prompt as well as into the options.
  GenerateOptions options(std::string scenario) {
    scenario_.emplace("MORV_CODEX_SCENARIO", std::move(scenario));
    GenerateOptions o;
    o.prompt = "draw panel p1-1 with image_gen; mark " + mark;
    o.mark = mark;
    o.sessions_dir = home.path() / "sessions";
    o.work_dir = home.path() / "morvelta-work";
    o.art_dir = data.path() / "art";
    return o;
  }
  // When generate errs or produces an image, this records the failure and returns a default
  // NotGenerated, so callers can go on reading its fields.
  NotGenerated failure(const GenerateOptions& o) {
    auto result = generate(o);
    EXPECT_TRUE(result) << result.error();
    if (!result) return {};
    EXPECT_TRUE(std::holds_alternative<NotGenerated>(result.value()));
    if (!std::holds_alternative<NotGenerated>(result.value())) return {};
    return std::get<NotGenerated>(result.value());
  }

  // Members are built in declaration order, so the folders exist before the variables that name
  // their paths, and those variables are restored before the folders go.
  TempDir home, data, dump;
  ScopedEnv codex_home{"CODEX_HOME", home.path().string()};
  ScopedEnv dump_dir{"MORV_CODEX_DUMP", dump.path().string()};
  std::optional<ScopedEnv> scenario_;
  const std::string mark = "morvelta-p1-1-0a1b2c3d";
};

// A reference that does not exist is still handed over as given. The dumped environment must keep
// unrelated settings and hold neither API key, and the agent must start in work_dir with the
// prompt unchanged.
TEST_F(AgentRunTest, HandsTheAgentItsCommandLineEnvironmentFolderAndPrompt) {
  ScopedEnv other("MORV_SOME_SETTING", "kept as is");
  auto o = options("image-result");
  o.model = "gpt-test";
  o.refs = {data.path() / "missing.png"};
  ASSERT_TRUE(generate(o));
  EXPECT_EQ(split_nul(testing::read_file(dump.path() / "args")),
            (Strings{"exec", "--sandbox", "workspace-write", "--skip-git-repo-check", "-m", "gpt-test", "-i",
                     (data.path() / "missing.png").string(), "-"}));
  const Strings env = split_nul(testing::read_file(dump.path() / "env"));
  EXPECT_NE(std::find(env.begin(), env.end(), "MORV_SOME_SETTING=kept as is"), env.end());
  for (const auto& entry : env) {
    EXPECT_NE(entry.rfind("OPENAI_API_KEY=", 0), 0u);
    EXPECT_NE(entry.rfind("CODEX_API_KEY=", 0), 0u);
  }
  EXPECT_EQ(testing::read_file(dump.path() / "cwd"), o.work_dir.string());
  EXPECT_EQ(testing::read_file(dump.path() / "prompt"), o.prompt);
}

// A run without an image lists the agent's sessions once, for the image search
// and the diagnosis together.
TEST_F(AgentRunTest, ARunWithoutAnImageListsTheSessionsOnce) {
  const auto o = options("text-result");
  // Nested folders make a walk list several folders, so a second walk in the run would show in the
  // count.
  std::filesystem::create_directories(o.sessions_dir / "2026/12/16");
  // Canonical, because the counting compares against the resolved path read from /proc/self/fd.
  const auto below = std::filesystem::canonical(o.sessions_dir).string();
  g_listed_below = below;
  g_listings = 0;
  const NotGenerated f = failure(o);
  // One records walk over the same folder is the measure: the run must list exactly as often, and
  // that count must be above zero for the comparison to mean anything.
  const int in_run = g_listings;
  g_listings = 0;
  (void)records(o.sessions_dir, std::chrono::system_clock::now());
  const int in_one_walk = g_listings;
  g_listed_below.clear();
  EXPECT_NE(f.kind, "no-record");
  EXPECT_GT(in_one_walk, 0);
  EXPECT_EQ(in_run, in_one_walk);
}

// A model starting with "--" is refused, and so is an empty mark. Neither attempt leaves dumped
// arguments or a work folder, so both refusals happen before the agent or its folder is touched.
TEST_F(AgentRunTest, RefusesUnsafeOptionsBeforeAnythingRuns) {
  auto o = options("image-result");
  o.model = "--dangerously-bypass-approvals-and-sandbox";
  EXPECT_FALSE(generate(o));
  o.model.reset();
  o.mark.clear();
  EXPECT_FALSE(generate(o));
  EXPECT_FALSE(std::filesystem::exists(dump.path() / "args"));
  EXPECT_FALSE(std::filesystem::exists(o.work_dir));
}

// A regular file already at work_dir makes generate fail, and no arguments are dumped, so the
// agent never started.
TEST_F(AgentRunTest, WorkDirBlockedByAFileIsAnErrorAndNothingStarts) {
  auto o = options("image-result");
  testing::write_file(o.work_dir, "a file");
  EXPECT_FALSE(generate(o));
  EXPECT_FALSE(std::filesystem::exists(dump.path() / "args"));
}

// With PATH holding only an empty folder, the run reports unavailable with nothing said and no
// limit, and available agrees by answering no.
TEST_F(AgentRunTest, NoAgentOnThePathIsUnavailable) {
  auto o = options("image-result");
  TempDir empty;
  ScopedEnv path("PATH", empty.path().string());
  const NotGenerated f = failure(o);
  EXPECT_EQ(f.kind, "unavailable");
  EXPECT_EQ(f.said, "");
  EXPECT_EQ(f.limit_percent, std::nullopt);
  EXPECT_EQ(available(), Availability::no);
}

// A relative PATH entry means the host's folder, not the agent's work folder
// that the run starts in; available and generate must agree on it.
TEST_F(AgentRunTest, ARelativePathEntryFindsTheAgentFromTheHostsFolder) {
  auto o = options("image-result");
  const auto before = std::filesystem::current_path();
  // The host's folder becomes the parent of the agent's folder, and PATH names that folder
  // relatively, so only a lookup made from the host's folder finds the agent.
  std::filesystem::current_path(testing::stand_in_dir().parent_path());
  ScopedEnv path("PATH", testing::stand_in_dir().filename().string());
  const Availability found = available();
  const auto result = generate(o);
  // The folder is restored before any assertion, because a failing ASSERT returns at once and
  // would leave later tests in the wrong folder.
  std::filesystem::current_path(before);
  EXPECT_EQ(found, Availability::yes);
  ASSERT_TRUE(result) << result.error();
  EXPECT_FALSE(std::holds_alternative<NotGenerated>(result.value()));
}

TEST_F(AgentRunTest, AgentThatClosesItsInputIsAnErrorAndIsReaped) {
  auto o = options("early-close");
  // 4 << 20 is 4 MiB, far more than a pipe holds, so writing the prompt runs into the closed
  // input.
  o.prompt = std::string(4 << 20, 'p') + mark;
  const auto begun = std::chrono::steady_clock::now();
  const auto result = generate(o);
  ASSERT_FALSE(result);
  // The error text must contain the Japanese word for prompt.
  EXPECT_NE(result.error().find("プロンプト"), std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));  // ended, not waited for
  // waitpid on any child returning -1 with ECHILD shows that no child of this program is left,
  // finished or running, so the agent was reaped.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(AgentRunTest, ClosedInputIsAnErrorEvenWhereSigpipeIsNotIgnored) {
  auto o = options("early-close");
  o.prompt = std::string(1 << 20, 'p') + mark;
  // With SIGPIPE at its default, a write to the closed input would end this test program, so the
  // run must come back with an error instead. Ignoring is set again afterwards for the other
  // tests.
  std::signal(SIGPIPE, SIG_DFL);
  const auto result = generate(o);
  std::signal(SIGPIPE, SIG_IGN);
  EXPECT_FALSE(result);
}

// Both runs share the art and sessions folders and differ only in mark and prompt, so each must
// pick out its own image. The digests must differ, and each file's content must hash to its name.
TEST_F(AgentRunTest, RunsOnTwoThreadsAtOnceFindTheirOwnImages) {
  auto first = options("image-result"), second = first;
  second.mark = "morvelta-p1-2-99999999";
  second.prompt = "draw panel p1-2 with image_gen; mark " + second.mark;
  std::optional<Result<GenerateOutcome, std::string>> a, b;
  std::thread other([&] { b.emplace(generate(second)); });
  a.emplace(generate(first));
  other.join();
  ASSERT_TRUE(*a && *b);
  const auto& one = std::get<Generated>(a->value());
  const auto& two = std::get<Generated>(b->value());
  EXPECT_NE(one.sha256, two.sha256);
  EXPECT_EQ(sha256_of(testing::read_file(first.art_dir / (one.sha256 + ".png"))), one.sha256);
  EXPECT_EQ(sha256_of(testing::read_file(first.art_dir / (two.sha256 + ".png"))), two.sha256);
}

TEST_F(AgentRunTest, FloodOnBothStreamsWithALargePromptDoesNotStall) {
  auto o = options("flood");
  // 2 << 20 is 2 MiB of prompt while the flood scenario writes on both output streams. If the
  // prompt were written without draining the output, both sides could block on full pipes. The
  // prompt must still arrive whole.
  o.prompt = std::string(2 << 20, 'p') + mark;
  auto result = generate(o);
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(std::holds_alternative<Generated>(result.value()));
  EXPECT_EQ(testing::read_file(dump.path() / "prompt"), o.prompt);
}

// name labels the test, err is what the agent writes to standard error through MORV_CODEX_STDERR,
// and said is the tail the failure must report.
struct StderrCase {
  std::string name;
  std::string err;
  std::string said;
};
void PrintTo(const StderrCase& c, std::ostream* os) { *os << c.name; }

class StderrTailTest : public AgentRunTest, public ::testing::WithParamInterface<StderrCase> {};

TEST_P(StderrTailTest, FailedExitWithNothingSaidIsDiedWithTheTail) {
  ScopedEnv err("MORV_CODEX_STDERR", GetParam().err);
  // A failing exit gives kind died, with said taken from the end of standard error.
  const NotGenerated f = failure(options("fail-with-stderr"));
  EXPECT_EQ(f.kind, "died");
  EXPECT_EQ(f.said, GetParam().said);
}

// Repeats text count times; a count of 0 gives an empty string.
std::string times(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

// 1000 bytes whose last 400 are 'z', so a 400-character tail is exactly the 'z' run. The tail is
// counted in decoded characters: 600 four-byte emoji leave 400 emoji, which is 1600 bytes. In
// "x\xFF\xE3\x81y" the lone 0xFF becomes one U+FFFD, and so does the cut start of a three-byte
// sequence. 600 cut sequences leave 400 replacement characters.
const std::string kLong = std::string(600, 'a') + std::string(400, 'z');
// Only the end of the stream is kept; these cut it inside a character or an
// invalid sequence, well before the last 400.
INSTANTIATE_TEST_SUITE_P(Cases, StderrTailTest,
                         ::testing::Values(StderrCase{"long", kLong, std::string(400, 'z')},
                                           StderrCase{"short", "abc", "abc"}, StderrCase{"empty", "", ""},
                                           StderrCase{"invalid_utf8", "x\xFF\xE3\x81y", "x\uFFFD\uFFFDy"},
                                           StderrCase{"four_byte_characters", "x" + times("\U0001F600", 600),
                                                      times("\U0001F600", 400)},
                                           StderrCase{"cut_sequences", times("\xF0\x9F\x98", 600),
                                                      times("\uFFFD", 400)}),
                         [](const ::testing::TestParamInfo<StderrCase>& c) { return c.param.name; });

// Long enough that the stand-in has started its grandchild and written its
// stderr before the limit, even on a loaded machine or a sanitizer build.
constexpr std::chrono::milliseconds kShortLimit = std::chrono::seconds(3);

// limit becomes the run's time_limit, image says whether the run must still produce an image, and
// processes is how many process ids must be listed in the dump.
struct EndCase {
  std::string name;
  std::string scenario;
  std::chrono::milliseconds limit;
  bool image;
  int processes;  // the agent, what it started and the keeper it stopped
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEndTest : public AgentRunTest, public ::testing::WithParamInterface<EndCase> {};

// The agent leaves a grandchild holding its pipes, stops the process that
// started it, or never ends at all; the run still answers promptly and nothing
// the agent started is left running.
TEST_P(RunEndTest, AnswersPromptlyAndLeavesNothingRunning) {
  auto o = options(GetParam().scenario);
  o.time_limit = GetParam().limit;
  // The 20-second bound is well above kShortLimit, so it tells a prompt answer apart from a
  // stalled run.
  auto result = answered_within(std::chrono::seconds(20), dump.path() / "pids", [&] { return generate(o); });
  ASSERT_TRUE(result) << result.error();
  if (GetParam().image) {
    EXPECT_TRUE(std::holds_alternative<Generated>(result.value()));
  } else {
    ASSERT_TRUE(std::holds_alternative<NotGenerated>(result.value()));
    const auto& f = std::get<NotGenerated>(result.value());
    EXPECT_EQ(f.kind, "died");
    // A timed-out run keeps what the agent wrote to standard error and adds the limit line, which
    // names the 3 seconds of kShortLimit.
    EXPECT_EQ(f.said, "stand-in codex: stream disconnected, retrying\n"
                      "時間制限（3秒）に達したため、エージェントを止めました。");
  }
  // Every listed process id must end soon, their number must match the case, and no child of this
  // program may be left for waitpid.
  const auto pids = listed_pids(dump.path() / "pids");
  for (const pid_t pid : pids) EXPECT_TRUE(ends_soon(pid)) << pid;
  EXPECT_EQ(pids.size(), static_cast<std::size_t>(GetParam().processes));
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndTest,
                         ::testing::Values(EndCase{"grandchild_holds_the_pipes", "linger", kRunTimeLimit, true, 2},
                                           EndCase{"grandchild_ignores_term", "linger-deaf", kRunTimeLimit, true, 2},
                                           EndCase{"agent_stops_its_keeper", "stop-keeper", kRunTimeLimit, true, 3},
                                           EndCase{"never_ends", "hang", kShortLimit, false, 2},
                                           EndCase{"never_ends_and_ignores_term", "hang-deaf",
                                                   kShortLimit, false, 2},
                                           EndCase{"child_leaves_the_session", "leave-session", kRunTimeLimit,
                                                   true, 3},
                                           EndCase{"never_ends_and_child_leaves_the_session",
                                                   "leave-session-hang", kShortLimit, false, 3},
                                           EndCase{"daemon_runs_with_an_empty_environment", "escape-env",
                                                   kRunTimeLimit, true, 2},
                                           EndCase{"child_leaves_the_session_and_wipes_its_environment",
                                                   "escape-mark", kRunTimeLimit, true, 2}),
                         [](const ::testing::TestParamInfo<EndCase>& c) { return c.param.name; });

// The chat shows the first 300 characters of a said; the limit line must be among them.
TEST_F(AgentRunTest, ATimedOutRunKeepsItsLimitLineWhereTheChatShowsIt) {
  // 1000 bytes of stderr against a 300-character window: the 28-character limit line and its line
  // feed take 29 characters, so the tail keeps 271 'e's and the said is exactly 300 characters.
  ScopedEnv err("MORV_CODEX_STDERR", std::string(1000, 'e'));
  auto o = options("hang");
  o.time_limit = kShortLimit;
  const NotGenerated f = failure(o);
  EXPECT_EQ(f.kind, "died");
  EXPECT_EQ(f.said, std::string(271, 'e') + "\n時間制限（3秒）に達したため、エージェントを止めました。");
}

// Kilobytes on one "Vm...:" line of /proc/self/status.
long status_kb(const std::string& key) {
  // Returns -1 when no line starts with the key. stol skips the blanks after the colon and stops
  // at " kB".
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

class FloodMemoryTest : public AgentRunTest, public ::testing::WithParamInterface<std::string> {};

// AddressSanitizer keeps freed blocks in a quarantine instead of reusing them,
// so there the peak grows with how long the run takes (under load, past the
// bound), not with what the host keeps: the bound is checked without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakShowsWhatIsKept = false;
#else
// Only where AddressSanitizer is off is the peak compared with the bound.
constexpr bool kPeakShowsWhatIsKept = true;
#endif

// The host keeps neither stream whole: a gigabyte on either one grows its
// peak resident size by a few megabytes at most.
TEST_P(FloodMemoryTest, AGigabyteOnOneStreamKeepsTheHostSmall) {
  const bool out = GetParam() == "stdout";
  // 1ull << 30 is one GiB on the chosen stream, while the other stream is set to 0.
  ScopedEnv loud(out ? "MORV_CODEX_FLOOD_OUT" : "MORV_CODEX_FLOOD_ERR", std::to_string(1ull << 30));
  ScopedEnv quiet(out ? "MORV_CODEX_FLOOD_ERR" : "MORV_CODEX_FLOOD_OUT", "0");
  const auto o = options("flood");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long before = status_kb("VmHWM:");
  // If writing to clear_refs did not reset the peak, VmHWM would stay far above VmRSS; being
  // within 1024 kB of each other shows the reset took.
  ASSERT_LT(before - status_kb("VmRSS:"), 1024) << "the peak could not be reset";
  auto result = generate(o);
  ASSERT_TRUE(result) << result.error();
  EXPECT_TRUE(std::holds_alternative<Generated>(result.value()));
  // 8 * 1024 kB is the 8 MiB bound on growth of the peak.
  if (kPeakShowsWhatIsKept) EXPECT_LT(status_kb("VmHWM:") - before, 8 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Streams, FloodMemoryTest, ::testing::Values("stdout", "stderr"),
                         [](const ::testing::TestParamInfo<std::string>& c) { return c.param; });

// WebKit opens files without close-on-exec; neither the run nor the probe
// may hand any of them to the agent.
class DescriptorTest : public AgentRunTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DescriptorTest, TheAgentGetsOnlyItsThreeStandardStreams) {
  // The descriptor must be 3 or above, so it lies beyond the standard streams and would show up in
  // the agent if it leaked.
  const int inherited = ::open("/proc/meminfo", O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(inherited, 3);
  auto o = options("list-fds");
  const bool probe = GetParam() == "probe";
  if (probe) {
    EXPECT_EQ(available(), Availability::yes);
  } else {
    auto result = generate(o);
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(std::holds_alternative<Generated>(result.value()));
  }
  ::close(inherited);
  // The agent writes the numbers of its open descriptors to fds for a run and to version-fds for a
  // probe, and only 0, 1 and 2 may appear.
  EXPECT_EQ(testing::read_file(dump.path() / (probe ? "version-fds" : "fds")), "0 1 2\n");
}

INSTANTIATE_TEST_SUITE_P(Starts, DescriptorTest, ::testing::Values("run", "probe"),
                         [](const ::testing::TestParamInfo<std::string>& c) { return c.param; });

// A `codex --version` that never returns is no answer within seconds, and
// nothing of it is left.
TEST_F(AgentRunTest, AProbeThatNeverReturnsIsSilentSoon) {
  // Called only to set MORV_CODEX_SCENARIO; the options it returns are not needed.
  options("version-hangs");
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(answered_within(std::chrono::seconds(20), dump.path() / "pids", [] { return available(); }),
            Availability::silent);
  // The probe must answer within kProbeTimeLimit plus 4 seconds, and its single listed process
  // must end.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, kProbeTimeLimit + std::chrono::seconds(4));
  const auto pids = listed_pids(dump.path() / "pids");
  ASSERT_EQ(pids.size(), 1u);
  EXPECT_TRUE(ends_soon(pids.front()));
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// Not a fixture test, so it sets the scenario itself; the inner scope ends the first setting
// before the second starts. A failing --version exit makes available answer no.
TEST(Available, ProbeKeepsTheEnvironmentAndReadsTheExitStatus) {
  {
    ScopedEnv s("MORV_CODEX_SCENARIO", "version-needs-keys");
    EXPECT_EQ(available(), Availability::yes);  // the probe gets both keys unchanged
  }
  ScopedEnv s("MORV_CODEX_SCENARIO", "version-fails");
  EXPECT_EQ(available(), Availability::no);
}

}  // namespace
}  // namespace morv::art
