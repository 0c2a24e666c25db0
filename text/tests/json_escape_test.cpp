/*
 * Tests json_escape::read, which is given the text that follows a backslash, an index starting at
 * 0 and an output that already holds "x". Each case names the decoded text it expects, or nothing
 * when read must fail, and how far the index must move. The leading "x" proves that read appends
 * to the output rather than replacing it.
 */
#include "text/json_escape.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace morv {
namespace {

struct EscapeCase {
  const char* name;
  std::string after_backslash;
  std::optional<std::string> decoded;
  // Bytes consumed from after_backslash: 1 for a one-letter escape, 5 for u and four hex digits,
  // 11 for a surrogate pair (5, the backslash, then 5 more).
  std::size_t used;
};

// Gives gtest the case name to print instead of a dump of the struct's bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, DecodesOneEscape) {
  std::size_t i = 0;
  std::string out = "x";
  const bool ok = json_escape::read(GetParam().after_backslash, i, out);
  ASSERT_EQ(ok, GetParam().decoded.has_value());
  // On failure neither the output nor the index is checked, so what read leaves in them then is
  // not fixed by these tests.
  if (!ok) return;
  EXPECT_EQ(out, "x" + *GetParam().decoded);
  EXPECT_EQ(i, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Escape,
    ::testing::Values(EscapeCase{"newline", "n rest", "\n", 1}, EscapeCase{"solidus", "/", "/", 1},
                      EscapeCase{"quote", "\"", "\"", 1}, EscapeCase{"backspace", "b", "\b", 1},
                      EscapeCase{"form_feed", "f", "\f", 1}, EscapeCase{"carriage_return", "r", "\r", 1},
                      EscapeCase{"tab", "t", "\t", 1}, EscapeCase{"backslash", "\\", "\\", 1},
                      EscapeCase{"bmp", "u898Bz", "\xE8\xA6\x8B", 5},
                      EscapeCase{"upper_hex", "u00E9", "\xC3\xA9", 5},
                      EscapeCase{"surrogate_pair", "uD83D\\uDE00", "\xF0\x9F\x98\x80", 11},
                      EscapeCase{"unknown_letter", "x", std::nullopt, 0},
                      EscapeCase{"nothing_after", "", std::nullopt, 0},
                      EscapeCase{"short_hex", "u12", std::nullopt, 0},
                      EscapeCase{"bad_hex", "u12G4", std::nullopt, 0},
                      EscapeCase{"lone_low", "uDE00", std::nullopt, 0},
                      EscapeCase{"lone_high", "uD83Dx", std::nullopt, 0},
                      EscapeCase{"high_then_bmp", "uD83D\\u0041", std::nullopt, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace morv
