// The self-check on its own: what counts as the answer.
#include "updater/self_check.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace morv::updater
