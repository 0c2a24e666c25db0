// What a run keeps of its program's outputs: exactly the last bytes asked
// for, and only what the program wrote before it ended, never what its
// leftovers write while the run is being ended. And the program starts with
// the signals a plain exec from the host would leave it.
#include "process/run.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace morv::process {
namespace {

// The lines "SigBlk:" and "SigIgn:" of a program started from here: nothing
// blocked, for an agent that learns of its children's ends by SIGCHLD must
// get it; ignored, what this process ignores but SIGPIPE, which the host
// ignores only for its own writes.
std::string signals_of_a_plain_exec() {
  std::ifstream status("/proc/self/status");
  unsigned long long ignored = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoull(line.substr(7), nullptr, 16);
  }
  ignored &= ~(1ULL << (SIGPIPE - 1));
  char lines[64];
  std::snprintf(lines, sizeof lines, "SigBlk:\t%016llx\nSigIgn:\t%016llx\n", 0ULL, ignored);
  return lines;
}

constexpr int kDribbled = 1000;  // lines of the sample's `dribble`
constexpr std::size_t kDribbleKept = 500;

// The last kDribbleKept bytes of what `dribble` writes.
std::string end_of_the_dribble() {
  std::string all;
  for (int i = 0; i < kDribbled; ++i) all += std::to_string(i) + "\n";
  return all.substr(all.size() - kDribbleKept);
}

struct KeptCase {
  const char* name;
  std::vector<std::string> args;  // the sample's
  std::size_t keep;               // of each output
  std::string (*out)();           // what is kept of standard output
  std::string (*err)();           // and of standard error
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptOfARun : public ::testing::TestWithParam<KeptCase> {
 protected:
  // As the host has them: SIGPIPE ignored and a handler of its own; and one
  // more ignored, which a plain exec passes on.
  void SetUp() override {
    set(SIGPIPE, SIG_IGN, &old_[0]);
    set(SIGUSR1, SIG_IGN, &old_[1]);
    set(SIGUSR2, [](int) {}, &old_[2]);
  }
  void TearDown() override {
    ::sigaction(SIGPIPE, &old_[0], nullptr);
    ::sigaction(SIGUSR1, &old_[1], nullptr);
    ::sigaction(SIGUSR2, &old_[2], nullptr);
  }

 private:
  static void set(int sig, void (*action)(int), struct sigaction* old) {
    struct sigaction wanted {};
    wanted.sa_handler = action;
    sigemptyset(&wanted.sa_mask);
    ::sigaction(sig, &wanted, old);
  }
  struct sigaction old_[3] {};
};

TEST_P(KeptOfARun, IsWhatTheProgramWroteBeforeItEnded) {
  const Launch launch{.program = MORV_PROCESS_SAMPLE,
                      .args = GetParam().args,
                      .cwd = ".",
                      .env = own_environment(),
                      .time_limit = std::chrono::seconds(60),
                      .err_keep = GetParam().keep,
                      .out_keep = GetParam().keep};
  const auto run = run_piped(launch, {});
  ASSERT_TRUE(run) << run.error().error;
  ASSERT_TRUE(run.value().started) << run.value().start_error;
  EXPECT_FALSE(run.value().failed) << run.value().status;
  EXPECT_EQ(run.value().out_tail, GetParam().out());
  EXPECT_EQ(run.value().err_tail, GetParam().err());
}

std::string nothing() { return {}; }

INSTANTIATE_TEST_SUITE_P(
    Table, KeptOfARun,
    ::testing::Values(
        KeptCase{"SignalsAsAPlainExecLeavesThem", {"signals"}, 512, signals_of_a_plain_exec, nothing},
        // Each read appends a little to a full tail.
        KeptCase{"ManySmallWritesKeepExactlyTheLastBytes", {"dribble", std::to_string(kDribbled)}, kDribbleKept,
                 nothing, end_of_the_dribble},
        // A child that outlives the program prints after its end: that is no
        // word of the program's, as a self-check's answer must not be.
        KeptCase{"NotWhatALeftoverWritesAfterTheEnd", {"late-writer"}, 512, [] { return std::string("early\n"); },
                 nothing}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace morv::process
