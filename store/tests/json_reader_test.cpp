/*
 * Checks the fast JSON reader against nlohmann's parser in both directions. Texts it accepts must
 * give the same value with the same number types as `Json::parse`, compared through `same_json`.
 * Texts it refuses, or finds unusual, must give an empty optional, so that a caller falls back to
 * the general reader. Each case is a named text, and the name becomes the test's label.
 */
#include "store/detail/json_reader.hpp"
#include "store/tests/same_json.hpp"
#include "store/tests/support.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

struct TextCase {
  const char* name;
  std::string text;
};

// Lets gtest print only the case name in failure messages instead of raw bytes, some of which are
// invalid UTF-8.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ReadHere : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadHere, GivesWhatTheGeneralReaderGives) {
  const auto fast = json_reader::read(GetParam().text);
  ASSERT_TRUE(fast.has_value());
  // This `Json::parse` throws on bad input, unlike the fuzz test's non-throwing call, because
  // every case in this suite is valid JSON.
  EXPECT_TRUE(testing::same_json(*fast, Json::parse(GetParam().text))) << fast->dump();
}

// The integer case covers the edges of both 64-bit kinds, int64 minimum and uint64 maximum.
// `beyond_64_bits` is one past each, so the fast reader must choose whatever type the general
// reader chooses. `repeated_key_keeps_last` requires the same last-wins rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadHere,
    ::testing::Values(
        TextCase{"stored_payload", R"({"code":"panels-too-few","pageNo":3,"panels":["p3-1","p3-2"],"why":"見開き"})"},
        TextCase{"spaces_and_unsorted_keys", " {\"b\" : [ 1 , {} , [] ] ,\n\t\"a\":null }\r\n"},
        TextCase{"repeated_key_keeps_last", R"({"a":1,"a":2})"},
        TextCase{"escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u3042", "\ud83d\ude00", "a\u0000b"])"},
        TextCase{"integers", "[0,-0,7,-12,9223372036854775807,-9223372036854775808,18446744073709551615]"},
        TextCase{"beyond_64_bits", "[18446744073709551616,-9223372036854775809]"},
        TextCase{"doubles", "[1.5,-0.0,1e3,1E-2,2.5e+10,0.1]"},
        TextCase{"scalars", "[true,false,null,\"\"]"},
        TextCase{"four_byte_text", "\"\xF0\x9F\x98\x80\""}),
    morv::testing::CaseName());

// A refusal is not the same as invalid JSON: a case such as `byte_order_mark` is only "unusual",
// and the fast reader still has to leave it alone.
class LeftToTheGeneralReader : public ::testing::TestWithParam<TextCase> {};

TEST_P(LeftToTheGeneralReader, WhenItRefusesOrIsUnusual) {
  EXPECT_FALSE(json_reader::read(GetParam().text).has_value());
}

// `too_deep` nests 300 arrays. The UTF-8 cases (overlong, encoded surrogate, past Unicode,
// truncated) must be refused by the reader's own validation, not only by the grammar.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftToTheGeneralReader,
    ::testing::Values(TextCase{"empty", ""}, TextCase{"unclosed", "{nope"},
                      TextCase{"trailing_text", "{} x"}, TextCase{"two_values", "1 2"},
                      TextCase{"leading_zero", "01"}, TextCase{"bare_point", "1."},
                      TextCase{"plus_sign", "+1"}, TextCase{"trailing_comma", "[1,]"},
                      TextCase{"single_quotes", "'a'"}, TextCase{"raw_control", "\"a\x01\""},
                      TextCase{"bad_escape", R"("\x")"}, TextCase{"short_unicode", R"("\u12")"},
                      TextCase{"lone_high_surrogate", R"("\ud800")"},
                      TextCase{"lone_low_surrogate", R"("\udc00")"},
                      TextCase{"invalid_utf8", "\"\xFF\""}, TextCase{"overlong", "\"\xC0\xAF\""},
                      TextCase{"encoded_surrogate", "\"\xED\xA0\x80\""},
                      TextCase{"past_unicode", "\"\xF4\x90\x80\x80\""},
                      TextCase{"truncated_character", "\"\xE3\x81\""},
                      TextCase{"byte_above_ascii_outside_text", "[1,\xC3\xA9]"},
                      TextCase{"overflowing_double", "1e999"}, TextCase{"nul", "nul"},
                      TextCase{"byte_order_mark", "\xEF\xBB\xBF{}"},
                      TextCase{"too_deep", std::string(300, '[') + std::string(300, ']')}),
    morv::testing::CaseName());

}  // namespace
}  // namespace morv
