// The order in which a run is ended: SIGTERM to every process of the run
// first, so that each may clean up, and a SIGTERM meant for the host's own
// process group leaves the run to that order.
#include "process/child.hpp"
#include "process/run.hpp"

#include "testing/temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

namespace morv::process {
namespace {

using namespace std::chrono_literals;

struct HelperCase {
  const char* name;
  const char* where;  // the helper's group: the program's, or a session of its own
  const char* then;   // the program ends, or waits past its time limit
};
void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.name; }

class EndingARun : public ::testing::TestWithParam<HelperCase> {};

// A helper of the program that cleans up on SIGTERM gets the chance to,
// wherever it went and however the run ends.
TEST_P(EndingARun, EveryProcessOfTheRunGetsTermFirst) {
  morv::testing::TempDir dir;
  const auto cleaned = dir.path() / "cleaned";
  const bool hangs = std::string(GetParam().then) == "hang";
  // Long enough for the helper to be ready before the limit, even on a loaded machine.
  const Launch launch{.program = MORV_PROCESS_SAMPLE,
                      .args = {"helper", cleaned.string(), GetParam().where, GetParam().then},
                      .cwd = ".",
                      .env = own_environment(),
                      .time_limit = hangs ? 3000ms : 60000ms};
  const auto run = run_piped(launch, {});
  ASSERT_TRUE(run) << run.error().error;
  ASSERT_TRUE(run.value().started) << run.value().start_error;
  EXPECT_EQ(run.value().timed_out, hangs);
  if (hangs) {
    const int status = run.value().status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
  EXPECT_TRUE(std::filesystem::exists(cleaned)) << "the helper was never asked to end";
}

INSTANTIATE_TEST_SUITE_P(Table, EndingARun,
                         ::testing::Values(HelperCase{"HelperInTheGroup", "group", "exit"},
                                           HelperCase{"HelperInASessionOfItsOwn", "session", "exit"},
                                           HelperCase{"PastTheTimeLimit", "session", "hang"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// How the stand-in host below ends.
enum HostEnd { host_ok, host_not_started, host_no_exit, host_keeper_gone, host_not_by_term };

[[noreturn]] void host_ends(HostEnd how) { ::_exit(how); }

// A terminal or a session manager sends SIGTERM to the host's whole process
// group, which holds each run's keeper but not the run: the keeper stays, and
// the run is ended when the host asks, by its keeper. In a child process that
// leads a group of its own and, like the host, handles SIGTERM.
TEST(EndingARunInItsOrder, TermToTheHostsGroupLeavesTheRunToItsKeeper) {
  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    ::setpgid(0, 0);
    ::signal(SIGTERM, [](int) {});
    const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const auto run = Child::start(MORV_PROCESS_SAMPLE, {"sleep"}, ".", own_environment(), {none, none, none});
    if (!run) host_ends(host_not_started);
    ::kill(0, SIGTERM);
    run->terminate();
    pollfd exit{run->exit_fd(), POLLIN, 0};
    if (::poll(&exit, 1, 20000) != 1) host_ends(host_no_exit);
    int status = 0;
    if (!run->wait(status)) host_ends(host_keeper_gone);
    host_ends(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? host_ok : host_not_by_term);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(host, &status, 0), host);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const char* said[] = {"", "the program did not start", "the run was not ended", "its keeper was gone",
                        "the program was not ended by SIGTERM"};
  EXPECT_EQ(WEXITSTATUS(status), host_ok) << said[WEXITSTATUS(status) % 5];
}

}  // namespace
}  // namespace morv::process
