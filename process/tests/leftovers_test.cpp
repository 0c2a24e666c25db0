// What a run leaves: orphans are reaped below its keeper while it runs, never
// by the host, whose own children keep their exit status for it; and what
// left the program's group, session or environment is ended with the run.
#include "process/run.hpp"

#include "process/child.hpp"
#include "testing/files.hpp"
#include "testing/processes.hpp"
#include "testing/temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <ostream>
#include <vector>

namespace morv::process {
namespace {

using morv::testing::ends_soon;
using morv::testing::listed_pids;
using morv::testing::running;
using morv::testing::zombies_below;

// A program whose children leave orphans that exit: each is reaped while the
// run goes on, none is left after it, and a child of the host's own that
// ended meanwhile still has its exit status for the host.
TEST(Reaping, OrphansAreReapedAsTheyExitWhileTheRunGoesOn) {
  const pid_t own = ::fork();
  ASSERT_GE(own, 0);
  if (own == 0) ::_exit(7);
  morv::testing::TempDir dir;
  const auto orphans = dir.path() / "orphans";
  const auto go = dir.path() / "go";
  const Launch launch{.program = MORV_PROCESS_SAMPLE,
                      .args = {"orphans", orphans.string(), go.string()},
                      .cwd = ".",
                      .env = own_environment(),
                      .time_limit = std::chrono::seconds(60)};
  auto run = std::async(std::launch::async, [&] { return run_piped(launch, {}); });
  const auto others = [&] {
    auto found = zombies_below(::getpid());
    std::erase(found, own);
    return found;
  };
  bool reaped = false;
  for (int i = 0; i < 2000 && !reaped; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto listed = listed_pids(orphans);
    reaped = listed.size() == 40 && std::none_of(listed.begin(), listed.end(), running) && others().empty();
  }
  const auto left_in_run = others();
  morv::testing::write_file(go, "");
  const auto result = run.get();
  EXPECT_TRUE(reaped) << left_in_run.size() << " unreaped of " << listed_pids(orphans).size();
  ASSERT_TRUE(result) << result.error().error;
  EXPECT_TRUE(result.value().started && !result.value().failed) << result.value().status;
  EXPECT_EQ(others(), std::vector<pid_t>{});
  int status = 0;
  ASSERT_EQ(::waitpid(own, &status, 0), own);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// At quit and restart the host ends every run at once: every process of a
// run gets SIGTERM first, so that it may clean up; what left the program's
// group and session goes with it, also when all of them ignore SIGTERM or the
// program has stopped its keeper, which shutdown continues even where the
// run's caller only watches for the program's exit, and the host is left with
// no child. A host killed before it could end them leaves nothing of its runs
// either. In a child process, as no run may start here once everything has
// been ended.
struct EndAllCase {
  const char* name;
  // The sample's, where "{pids}" stands for the file of the pids it lists and
  // "{cleaned}" for the file its helper writes on SIGTERM.
  std::vector<std::string> args;
  std::size_t listed;  // how many pids it lists once all is in place
  bool host_killed;    // the host is killed instead of ending its runs
  bool only_watched;   // its caller starts it as a Child and watches for its exit alone, waking nothing
};
void PrintTo(const EndAllCase& c, std::ostream* os) { *os << c.name; }

class EndingEveryRun : public ::testing::TestWithParam<EndAllCase> {};

TEST_P(EndingEveryRun, AlsoEndsWhatLeftTheGroup) {
  morv::testing::TempDir dir;
  const auto pids_file = dir.path() / "pids";
  const auto cleaned = dir.path() / "cleaned";
  std::vector<std::string> args = GetParam().args;
  bool cleans = false;
  for (auto& arg : args) {
    if (arg == "{pids}") arg = pids_file.string();
    if (arg == "{cleaned}") {
      arg = cleaned.string();
      cleans = true;
    }
  }
  const Launch launch{.program = MORV_PROCESS_SAMPLE,
                      .args = args,
                      .cwd = ".",
                      .env = own_environment(),
                      .time_limit = std::chrono::minutes(15)};
  const std::size_t listed = GetParam().listed;
  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    std::thread run([&] {
      if (!GetParam().only_watched) {
        (void)run_piped(launch, {});
        return;
      }
      const Fd none(::open("/dev/null", O_RDWR | O_CLOEXEC));
      const auto child = Child::start(launch.program, launch.args, launch.cwd, launch.env,
                                      {none.get(), none.get(), none.get()});
      pollfd exit{child ? child->exit_fd() : -1, POLLIN, 0};
      ::poll(&exit, 1, 20000);
    });
    for (int i = 0; i < 1000 && listed_pids(pids_file).size() < listed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (GetParam().host_killed) ::raise(SIGKILL);
    const bool ended = end_all_children(std::chrono::seconds(3));
    run.join();
    errno = 0;
    const bool no_child = ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    ::_exit(!ended ? 1 : !no_child ? 2 : 0);
  }
  int status = -1;
  for (int i = 0; i < 2000 && ::waitpid(host, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
    ADD_FAILURE() << "the host did not end within 20 s";
    ::kill(host, SIGKILL);
    for (const pid_t pid : listed_pids(pids_file)) ::kill(pid, SIGKILL);
    ::waitpid(host, &status, 0);
  }
  if (GetParam().host_killed) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const auto pids = listed_pids(pids_file);
  EXPECT_EQ(pids.size(), listed);
  for (const pid_t pid : pids) EXPECT_TRUE(ends_soon(pid, std::chrono::seconds(10))) << pid;
  if (cleans) {
    EXPECT_TRUE(std::filesystem::exists(cleaned)) << "the helper was never asked to end";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndingEveryRun,
    ::testing::Values(
        EndAllCase{"EndsOnTerm", {"leave-session", "{pids}", "hears"}, 3, false, false},
        EndAllCase{"IgnoresTerm", {"leave-session", "{pids}", "deaf"}, 3, false, false},
        EndAllCase{"HelperCleansUpOnTerm", {"helper", "{cleaned}", "session", "hang", "{pids}"}, 2, false, false},
        EndAllCase{"KeeperStoppedByTheProgram", {"stop-keeper", "{pids}", "hang"}, 3, false, false},
        EndAllCase{"KeeperStoppedWhileItsCallerOnlyWatches", {"stop-keeper", "{pids}", "hang"}, 3, false, true},
        EndAllCase{"LeavesWithoutGroupOrEnvironment", {"escape", "{pids}"}, 3, false, false},
        EndAllCase{"HostKilledWithProcessesOutsideGroupAndEnvironment", {"escape", "{pids}"}, 3, true, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace morv::process
