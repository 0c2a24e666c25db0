// A run whose program stops its keeper (SIGSTOP to its parent): the host
// continues the keeper, which then reports the program's end and ends the run
// as always; one kept stopped however often it is continued is ended by the
// host, with everything below it. Either way the call answers and nothing of
// the run is left, stopped or running.
#include "process/run.hpp"

#include "testing/files.hpp"
#include "testing/processes.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>

namespace morv::process {
namespace {

using namespace std::chrono_literals;

struct StoppedCase {
  const char* name;
  const char* how;  // the sample's `stop-keeper` once, or `again` and over
  std::chrono::milliseconds limit;
  std::size_t listed;  // the program, its keeper and what it started
};
void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.name; }

class StoppedKeeper : public ::testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedKeeper, TheCallAnswersAndNothingOfTheRunIsLeft) {
  morv::testing::TempDir dir;
  const auto pids_file = dir.path() / "pids";
  const bool once = std::string(GetParam().how) == "exit";
  const Launch launch{.program = MORV_PROCESS_SAMPLE,
                      .args = {"stop-keeper", pids_file.string(), GetParam().how},
                      .cwd = ".",
                      .env = own_environment(),
                      .time_limit = GetParam().limit};
  // The program stops its keeper once it has read this, so after the keeper said it started.
  const auto run = morv::testing::answered_within(20s, pids_file, [&] { return run_piped(launch, "go"); });
  ASSERT_TRUE(run) << run.error().step << " " << run.error().error;
  // Continued, the keeper said how the program ended, well before the limit;
  // one kept stopped may have got as far as that or not.
  if (once) {
    EXPECT_FALSE(run.value().timed_out);
    EXPECT_TRUE(WIFEXITED(run.value().status) && WEXITSTATUS(run.value().status) == 0) << run.value().status;
  }
  const auto pids = morv::testing::listed_pids(pids_file);
  EXPECT_EQ(pids.size(), GetParam().listed);
  for (const pid_t pid : pids) EXPECT_TRUE(morv::testing::ends_soon(pid)) << pid;
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(Table, StoppedKeeper,
                         ::testing::Values(StoppedCase{"StoppedOnceThenTheProgramEnds", "exit", 60s, 3},
                                           StoppedCase{"StoppedOverAndOver", "again", 1s, 4}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace morv::process
