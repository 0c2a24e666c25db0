#include "store/detail/validation.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace morv {
namespace {

using testing::event;

std::string problem(int index, const char* text, const std::string& value = "") {
  return "[" + std::to_string(index) + "] " + text + value;
}

struct BatchCase {
  const char* name;
  std::function<std::vector<EventRecord>()> batch;
  std::vector<std::string> problems;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class BatchProblems : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchProblems, ListsEveryProblemInOrder) {
  EXPECT_EQ(batch_problems(GetParam().batch()), GetParam().problems);
}

EventRecord with(EventRecord e, const std::function<void(EventRecord&)>& change) {
  change(e);
  return e;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchProblems,
    ::testing::Values(
        BatchCase{"valid", [] { return std::vector{event("a"), event("b")}; }, {}},
        BatchCase{"blank_id_and_at",
                  [] { return std::vector{with(event("   "), [](auto& e) { e.at = ""; })}; },
                  {problem(0, texts::kBlankId), problem(0, texts::kBlankAt)}},
        BatchCase{"ideographic_spaces_are_blank",
                  [] { return std::vector{event("\u3000\u3000")}; }, {problem(0, texts::kBlankId)}},
        BatchCase{"every_text_blank",
                  [] {
                    return std::vector{with(event("\t"), [](auto& e) {
                      e.work_id = "\n";
                      e.context = "\u00A0";
                      e.type = " \u2003";
                      e.at = "";
                    })};
                  },
                  {problem(0, texts::kBlankId), problem(0, texts::kBlankWorkId),
                   problem(0, texts::kBlankContext), problem(0, texts::kBlankType),
                   problem(0, texts::kBlankAt)}},
        BatchCase{"schema_version_zero",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.schema_version = 0; })}; },
                  {problem(0, texts::kLowSchemaVersion, "0")}},
        BatchCase{"schema_version_negative",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.schema_version = -3; })}; },
                  {problem(0, texts::kLowSchemaVersion, "-3")}},
        BatchCase{"ai_model_blank_in_third_event",
                  [] {
                    return std::vector{event("a"), event("b"),
                                       with(event("c"), [](auto& e) { e.actor = Actor::ai(" "); })};
                  },
                  {problem(2, texts::kBlankModel)}},
        BatchCase{"model_with_letters_passes",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.actor = Actor::ai(" x "); })}; },
                  {}},
        BatchCase{"texts_that_are_not_utf8",
                  [] {
                    return std::vector{event("a"), with(event("b\xFF"), [](auto& e) {
                                         e.work_id = "w\xC3";
                                         e.context = "\xED\xA0\x80";
                                         e.type = "t\xE3\x81";
                                         e.at = "\xC0\xAF";
                                         e.causation_id = "c\x80";
                                         e.actor = Actor::ai("\xF4\x90\x80\x80");
                                       })};
                  },
                  {problem(1, "id", texts::kNotUtf8), problem(1, "workId", texts::kNotUtf8),
                   problem(1, "context", texts::kNotUtf8), problem(1, "type", texts::kNotUtf8),
                   problem(1, "at", texts::kNotUtf8), problem(1, "causationId", texts::kNotUtf8),
                   problem(1, texts::kModel, texts::kNotUtf8)}},
        BatchCase{"a_bad_byte_among_blanks_is_not_blank",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.at = " \xA0 "; })}; },
                  {problem(0, "at", texts::kNotUtf8)}},
        BatchCase{"repeated_id_after_own_problems",
                  [] { return std::vector{event("a"), with(event("a"), [](auto& e) { e.at = " "; })}; },
                  {problem(1, texts::kBlankAt), problem(1, texts::kRepeatedId, "a")}},
        BatchCase{"three_with_one_id",
                  [] { return std::vector{event("x"), event("x"), event("x")}; },
                  {problem(1, texts::kRepeatedId, "x"), problem(2, texts::kRepeatedId, "x")}},
        BatchCase{"ids_compared_untrimmed",
                  [] { return std::vector{event("a"), event("a ")}; }, {}},
        BatchCase{"blank_ids_repeat_too",
                  [] { return std::vector{event(""), event("")}; },
                  {problem(0, texts::kBlankId), problem(1, texts::kBlankId),
                   problem(1, texts::kRepeatedId, "")}}),
    morv::testing::CaseName());

}  // namespace
}  // namespace morv
