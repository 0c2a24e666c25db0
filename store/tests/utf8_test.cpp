/*
 * Checks utf8::blank over one table of texts. It must be true for the empty text and for texts
 * made only of white space, whether ASCII or wider Unicode. It must be false once a letter, a NUL,
 * a zero-width space or a byte that is not UTF-8 appears.
 */
#include "store/detail/utf8.hpp"
#include "store/tests/support.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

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
