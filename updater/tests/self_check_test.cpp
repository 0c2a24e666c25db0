// The self-check on its own: what counts as the answer, and that nothing the
// checked program started is left once the check is over.
#include "updater/self_check.hpp"

#include "testing/files.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace morv::updater {
namespace {

using morv::testing::ScopedEnv;

constexpr auto kLimit = std::chrono::seconds(10);

struct AnswerCase {
  const char* name;
  const char* how;     // MORV_CHECKED_PAYLOAD
  const char* refusal;  // part of why it is refused; null when it passes
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SelfCheckAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Only the exact answer followed by status 0 passes.
TEST_P(SelfCheckAnswers, OnlyTheAnswerAndStatusZeroPass) {
  ScopedEnv how("MORV_CHECKED_PAYLOAD", GetParam().how);
  const auto checked = answers_self_check(MORV_CHECKED_PAYLOAD_PROGRAM, kLimit);
  if (GetParam().refusal == nullptr) {
    EXPECT_TRUE(checked) << checked.error();
    return;
  }
  ASSERT_FALSE(checked) << "passed";
  EXPECT_NE(checked.error().find(GetParam().refusal), std::string::npos) << checked.error();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelfCheckAnswers,
    ::testing::Values(AnswerCase{"Answer", "answer", nullptr},
                      AnswerCase{"AnswerThenStatusOne", "answer-then-fail", "状態 1 で終わった"},
                      AnswerCase{"OtherText", "other-text", "起動の確かめに答えない"},
                      AnswerCase{"AnswerTwice", "answer-twice", "起動の確かめに答えない"},
                      AnswerCase{"AnswerWithoutItsNewline", "answer-without-newline", "起動の確かめに答えない"},
                      AnswerCase{"AnswerOnTheErrorStream", "answer-on-stderr", "起動の確かめに答えない"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A checked program that leaves a child in a session of its own, with its
// outputs closed: the check ends it too.
TEST(SelfCheck, NothingTheProgramStartedOutlivesTheCheck) {
  morv::testing::TempDir dir;
  const auto pids = dir.path() / "pids";
  ScopedEnv how("MORV_CHECKED_PAYLOAD", "leave-session");
  ScopedEnv where("MORV_CHECKED_PAYLOAD_PIDS", pids.string());
  const auto checked = answers_self_check(MORV_CHECKED_PAYLOAD_PROGRAM, kLimit);
  EXPECT_TRUE(checked) << checked.error();
  pid_t left = 0;
  std::ifstream(pids) >> left;
  ASSERT_GT(left, 0) << "the program did not start its child";
  // Ended and reaped: by the time the check answers, the pid names nothing.
  const bool still_there = ::kill(left, 0) == 0;
  if (still_there) ::kill(left, SIGKILL);
  EXPECT_FALSE(still_there) << "its child " << left << " outlived the check";
}

}  // namespace
}  // namespace morv::updater
