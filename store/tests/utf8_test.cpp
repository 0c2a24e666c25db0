#include "store/detail/utf8.hpp"
#include "store/tests/support.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

struct Utf8Case {
  const char* name;
  std::string text;
  bool valid;
  std::string repaired;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, ChecksAndRepairs) {
  EXPECT_EQ(utf8::valid(GetParam().text), GetParam().valid);
  EXPECT_EQ(utf8::repaired(GetParam().text), GetParam().repaired);
}

const std::string kBad = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8,
    ::testing::Values(
        Utf8Case{"ascii_long", "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", true, "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"},
        Utf8Case{"with_nul", std::string("a\0b", 3), true, std::string("a\0b", 3)},
        Utf8Case{"japanese_and_emoji", "見開き\xF0\x9F\x98\x80", true, "見開き\xF0\x9F\x98\x80"},
        Utf8Case{"lone_continuation", "ab\x80" "cdefghij", false, "ab" + kBad + "cdefghij"},
        Utf8Case{"overlong_slash", "\xC0\xAF", false, kBad + kBad},
        Utf8Case{"overlong_three_bytes", "\xE0\x80\xAF", false, kBad + kBad + kBad},
        Utf8Case{"surrogate", "\xED\xA0\x80", false, kBad + kBad + kBad},
        Utf8Case{"past_unicode", "\xF4\x90\x80\x80", false, kBad + kBad + kBad + kBad},
        Utf8Case{"truncated_at_end", "x\xE3\x81", false, "x" + kBad + kBad},
        Utf8Case{"ff_byte", "\xFF", false, kBad}),
    morv::testing::CaseName());

struct BlankCase {
  const char* name;
  std::string text;
  bool blank;
};

void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

class Blank : public ::testing::TestWithParam<BlankCase> {};

TEST_P(Blank, MeansOnlyUnicodeWhiteSpace) { EXPECT_EQ(utf8::blank(GetParam().text), GetParam().blank); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Blank,
    ::testing::Values(BlankCase{"empty", "", true}, BlankCase{"ascii_spaces", " \t\n\r\v\f", true},
                      BlankCase{"ideographic_space", "\u3000", true},
                      BlankCase{"nbsp_nel_and_line_separator", "\u00A0\u0085\u2028\u202F\u205F\u1680", true},
                      BlankCase{"letter_inside", " a ", false},
                      BlankCase{"zero_width_space_is_not_white_space", "\u200B", false},
                      BlankCase{"nul", std::string(1, '\0'), false},
                      BlankCase{"invalid_byte", "\xFF", false}),
    morv::testing::CaseName());

}  // namespace
}  // namespace morv
