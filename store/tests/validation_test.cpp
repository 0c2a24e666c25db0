/*
 * Checks batch_problems, which returns every problem in a batch as texts, each prefixed with the
 * index of its event. For each event the checks run in this order: blank texts, low schema
 * version, blank AI model, invalid UTF-8, then an id repeated from an earlier event in the same
 * batch. An empty list means the batch is valid. Each case builds its batch inside a function, and
 * with copies an event and changes one part of it.
 */
#include "store/detail/validation.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace morv {
namespace {

using testing::event;

// The helpers build the expected strings from the same store_texts templates the validation uses,
// so the tests compare exact wording.
std::string problem(int index, const std::string& what) {
  return text::fill(store_texts::kProblemAt, {{"index", index}, {"problem", what}});
}

std::string not_utf8(const char* member) { return text::fill(store_texts::kNotUtf8, {{"member", member}}); }

std::string repeated(const char* id) { return text::fill(store_texts::kRepeatedId, {{"id", id}}); }

// problems is the exact list expected, in order.
struct BatchCase {
  const char* name;
  std::function<std::vector<EventRecord>()> batch;
  std::vector<std::string> problems;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class BatchProblems : public ::testing::TestWithParam<BatchCase> {};

// Compares whole lists, so both the set of problems and their order are pinned.
TEST_P(BatchProblems, ListsEveryProblemInOrder) {
  EXPECT_EQ(batch_problems(GetParam().batch()), GetParam().problems);
}

// Takes the event by value, so the change works on a copy and the result differs from event() only
// where the lambda changed it.
EventRecord with(EventRecord e, const std::function<void(EventRecord&)>& change) {
  change(e);
  return e;
}

// A repeated id is reported only at later events and after that event's own problems: three x's
// give problems at 1 and 2. Ids are compared byte for byte, so "a" and "a " differ, and two empty
// ids are both blank and repeated.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchProblems,
    ::testing::Values(
        BatchCase{"valid", [] { return std::vector{event("a"), event("b")}; }, {}},
        BatchCase{"blank_id_and_at",
                  [] { return std::vector{with(event("   "), [](auto& e) { e.at = ""; })}; },
                  {problem(0, store_texts::kBlankId), problem(0, store_texts::kBlankAt)}},
        BatchCase{"ideographic_spaces_are_blank",
                  [] { return std::vector{event("\u3000\u3000")}; }, {problem(0, store_texts::kBlankId)}},
        BatchCase{"every_text_blank",
                  [] {
                    // Each text is blank through a different kind of white space: tab, newline,
                    // no-break space, and a space before an em space. The problems come out in
                    // field order: id, workId, context, type, at.
                    return std::vector{with(event("\t"), [](auto& e) {
                      e.work_id = "\n";
                      e.context = "\u00A0";
                      e.type = " \u2003";
                      e.at = "";
                    })};
                  },
                  {problem(0, store_texts::kBlankId), problem(0, store_texts::kBlankWorkId),
                   problem(0, store_texts::kBlankContext), problem(0, store_texts::kBlankType),
                   problem(0, store_texts::kBlankAt)}},
        BatchCase{"schema_version_zero",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.schema_version = 0; })}; },
                  {problem(0, text::fill(store_texts::kLowSchemaVersion, {{"version", "0"}}))}},
        BatchCase{"schema_version_negative",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.schema_version = -3; })}; },
                  {problem(0, text::fill(store_texts::kLowSchemaVersion, {{"version", "-3"}}))}},
        BatchCase{"ai_model_blank_in_third_event",
                  [] {
                    // Only the third event is wrong, so its problem carries index 2.
                    return std::vector{event("a"), event("b"),
                                       with(event("c"), [](auto& e) { e.actor = Actor::ai(" "); })};
                  },
                  {problem(2, store_texts::kBlankModel)}},
        BatchCase{"model_with_letters_passes",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.actor = Actor::ai(" x "); })}; },
                  {}},
        BatchCase{"texts_that_are_not_utf8",
                  [] {
                    // The first event is valid. Every field of the second holds a different
                    // invalid byte sequence, and each is reported under its member name, with the
                    // model reported under store_texts::kModel.
                    return std::vector{event("a"), with(event("b\xFF"), [](auto& e) {
                                         e.work_id = "w\xC3";
                                         e.context = "\xED\xA0\x80";
                                         e.type = "t\xE3\x81";
                                         e.at = "\xC0\xAF";
                                         e.causation_id = "c\x80";
                                         e.actor = Actor::ai("\xF4\x90\x80\x80");
                                       })};
                  },
                  {problem(1, not_utf8("id")), problem(1, not_utf8("workId")),
                   problem(1, not_utf8("context")), problem(1, not_utf8("type")),
                   problem(1, not_utf8("at")), problem(1, not_utf8("causationId")),
                   problem(1, not_utf8(store_texts::kModel))}},
        BatchCase{"a_bad_byte_among_blanks_is_not_blank",
                  [] { return std::vector{with(event("a"), [](auto& e) { e.at = " \xA0 "; })}; },
                  {problem(0, not_utf8("at"))}},
        BatchCase{"repeated_id_after_own_problems",
                  [] { return std::vector{event("a"), with(event("a"), [](auto& e) { e.at = " "; })}; },
                  {problem(1, store_texts::kBlankAt), problem(1, repeated("a"))}},
        BatchCase{"three_with_one_id",
                  [] { return std::vector{event("x"), event("x"), event("x")}; },
                  {problem(1, repeated("x")), problem(2, repeated("x"))}},
        BatchCase{"ids_compared_untrimmed",
                  [] { return std::vector{event("a"), event("a ")}; }, {}},
        BatchCase{"blank_ids_repeat_too",
                  [] { return std::vector{event(""), event("")}; },
                  {problem(0, store_texts::kBlankId), problem(1, store_texts::kBlankId),
                   problem(1, repeated(""))}}),
    morv::testing::CaseName());

}  // namespace
}  // namespace morv
