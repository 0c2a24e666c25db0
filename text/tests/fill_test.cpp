/*
 * Tests text::fill with a table of sentences that are all filled from one fixed set of slots, then
 * with two single tests for number widths and a repeated name.
 */
#include "text/fill.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace morv {
namespace {

// name becomes the test's name through the lambda at the end of the instantiation, so it must be a
// valid identifier.
struct FillCase {
  const char* name;
  std::string sentence;
  std::string filled;
};

// Makes a failed case print only its name, not the whole struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class Fill : public ::testing::TestWithParam<FillCase> {};

// Every case fills the same values, so each row shows one rule of the slots.
TEST_P(Fill, FillsNamedSlotsOnly) {
  // The slots include a value holding slot text, the number 3 through the integral constructor, an
  // empty value and a mixed-case name, so each row can show one rule against the same set.
  EXPECT_EQ(text::fill(GetParam().sentence, {{"path", "/tmp/a b"},
                                             {"n", 3},
                                             {"braces", "{path} {n}"},
                                             {"ja", "画像"},
                                             {"empty", ""},
                                             {"Mixed_9", "m"}}),
            GetParam().filled);
}

// In "{{n}}" the outer `{` makes no slot and is copied, then the inner {n} is filled; a lone `}`
// is copied as is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    ::testing::Values(
        FillCase{"no_slots", "何もない", "何もない"}, FillCase{"empty_sentence", "", ""},
        FillCase{"one_slot", "path: {path}", "path: /tmp/a b"},
        FillCase{"two_names", "{n} in {path}", "3 in /tmp/a b"},
        FillCase{"repeated_name", "{n}/{n}/{n}", "3/3/3"},
        FillCase{"missing_name_stays", "{path} {nobody}", "/tmp/a b {nobody}"},
        FillCase{"braces_in_value_not_filled_again", "[{braces}]", "[{path} {n}]"},
        FillCase{"utf8_around_slots", "フォルダ {path} を作れない（{n} 回）", "フォルダ /tmp/a b を作れない（3 回）"},
        FillCase{"utf8_value", "{ja}の保存先", "画像の保存先"},
        FillCase{"slots_touching", "{n}{path}{n}", "3/tmp/a b3"},
        FillCase{"empty_value", "<{empty}>", "<>"},
        FillCase{"letters_digits_underscore", "{Mixed_9}", "m"},
        FillCase{"names_are_case_sensitive", "{PATH}", "{PATH}"},
        FillCase{"empty_braces", "{} {n}", "{} 3"},
        FillCase{"other_characters_make_no_slot", "{pa th} {n-1} {ja }", "{pa th} {n-1} {ja }"},
        FillCase{"doubled_braces_hold_a_slot", "{{n}}", "{3}"},
        FillCase{"unclosed", "{n", "{n"}, FillCase{"closing_only", "n} {n}", "n} 3"},
        FillCase{"brace_at_end", "{n} {", "3 {"},
        FillCase{"json_shaped_text", "{\"cmd\":…} {n}", "{\"cmd\":…} 3"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// -9007199254740993 is one past -2^53, which a double cannot hold exactly, so getting it back
// checks the integer was written without conversion.
TEST(Fill, WritesWholeNumbersOfEveryWidthInDecimal) {
  EXPECT_EQ(text::fill("{a} {b} {c}", {{"a", std::int64_t{-9007199254740993}}, {"b", 0u}, {"c", std::size_t{42}}}),
            "-9007199254740993 0 42");
}

TEST(Fill, TakesTheFirstOfATwiceGivenName) {
  // find returns the first matching slot, so the later "second" is never reached.
  EXPECT_EQ(text::fill("{a}", {{"a", "first"}, {"a", "second"}}), "first");
}

}  // namespace
}  // namespace morv
