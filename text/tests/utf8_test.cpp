/*
 * Tests utf8::sequence_at, which measures one well-formed character or the maximal ill-formed part
 * at the start of a string. It also tests valid on whole strings and repaired, which puts one
 * U+FFFD in place of each maximal bad part. A last test round-trips scalar values from append back
 * through decode_at.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

struct SequenceCase {
  const char* name;
  std::string bytes;
  std::size_t length;
  // Length of the maximal ill-formed part, checked only when length is 0.
  std::size_t invalid;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class Sequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Sequence, MeasuresTheCharacterOrItsIllFormedPart) {
  std::size_t invalid = 0;
  EXPECT_EQ(utf8::sequence_at(GetParam().bytes, 0, invalid), GetParam().length);
  if (GetParam().length == 0) {
    EXPECT_EQ(invalid, GetParam().invalid);
  }
  // Each case holds exactly one character or one bad part, so the text is valid exactly when that
  // character spans all of it.
  EXPECT_EQ(utf8::valid(GetParam().bytes), GetParam().length == GetParam().bytes.size());
}

// In "cut_short" each continuation byte is in range, so invalid grows to 3 before the end of the
// text makes the call return 0. In "broken_by_ascii" the 'x' stops the loop with invalid at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sequence,
    ::testing::Values(SequenceCase{"ascii", "a", 1, 0}, SequenceCase{"two_bytes", "\xC3\xA9", 2, 0},
                      SequenceCase{"three_bytes", "\xE8\xA6\x8B", 3, 0},
                      SequenceCase{"four_bytes", "\xF0\x9F\x98\x80", 4, 0},
                      SequenceCase{"lone_continuation", "\x80", 0, 1},
                      SequenceCase{"overlong_lead", "\xC0\xAF", 0, 1},
                      SequenceCase{"overlong_three_bytes", "\xE0\x80\xAF", 0, 1},
                      SequenceCase{"surrogate", "\xED\xA0\x80", 0, 1},
                      SequenceCase{"past_unicode", "\xF4\x90\x80\x80", 0, 1},
                      SequenceCase{"cut_short", "\xF0\x9F\x98", 0, 3},
                      SequenceCase{"broken_by_ascii", "\xE3\x81x", 0, 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct RepairCase {
  const char* name;
  std::string text;
  bool valid;
  // Expected output of utf8::repaired; it equals text whenever valid is true.
  std::string repaired;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Repair, ChecksAndRepairsEachMaximalBadPartOnce) {
  EXPECT_EQ(utf8::valid(GetParam().text), GetParam().valid);
  EXPECT_EQ(utf8::repaired(GetParam().text), GetParam().repaired);
}

// The three bytes that repaired writes for each bad part.
const std::string kBad = "\xEF\xBF\xBD";

// "overlong_slash" yields two replacements: 0xC0 is never a lead byte, so it is a part of one
// byte, and the 0xAF after it is a stray continuation. "truncated_four_bytes_then_japanese" yields
// one, because its three bytes form a single maximal part. "with_nul" shows a NUL byte passes as
// ASCII.
INSTANTIATE_TEST_SUITE_P(
    Cases, Repair,
    ::testing::Values(
        RepairCase{"ascii_long", "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", true, "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"},
        RepairCase{"with_nul", std::string("a\0b", 3), true, std::string("a\0b", 3)},
        RepairCase{"japanese_and_emoji", "見開き\xF0\x9F\x98\x80", true, "見開き\xF0\x9F\x98\x80"},
        RepairCase{"lone_continuation", "ab\x80" "cdefghij", false, "ab" + kBad + "cdefghij"},
        RepairCase{"two_continuations", "\x80\xBF", false, kBad + kBad},
        RepairCase{"overlong_slash", "\xC0\xAF", false, kBad + kBad},
        RepairCase{"overlong_three_bytes", "\xE0\x80\xAF", false, kBad + kBad + kBad},
        RepairCase{"surrogate", "\xED\xA0\x80", false, kBad + kBad + kBad},
        RepairCase{"past_unicode", "\xF4\x90\x80\x80", false, kBad + kBad + kBad + kBad},
        RepairCase{"truncated_at_end", "x\xE3\x81", false, "x" + kBad},
        RepairCase{"truncated_before_ascii", "\xE3\x81x", false, kBad + "x"},
        RepairCase{"truncated_four_bytes_then_japanese", "\xF0\x9F\x98見", false, kBad + "見"},
        RepairCase{"two_cut_characters", "\xE3\x81\xE3\x81", false, kBad + kBad},
        RepairCase{"ff_byte", "\xFF", false, kBad}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The first string has 18 ASCII bytes before a non-ASCII one, so the eight-byte skip runs twice
// and then hands over to sequence_at. The second string puts 0xFF where the skip would read it
// inside a word, so the word test must catch it.
TEST(Utf8, ValidChecksPastTheAsciiRuns) {
  EXPECT_TRUE(utf8::valid("0190a1b2-c3d4-7e5f見開き0190a1b2-c3d4"));
  EXPECT_FALSE(utf8::valid("0190a1b2-c3d4-7e5f\xFF" "0190a1b2-c3d4"));
}

// Covers each encoded length from 1 to 4 bytes, plus the highest scalar value, U+10FFFF.
TEST(Utf8, DecodesWhatItAppends) {
  for (const char32_t c : {U'A', U'\u00E9', U'\u898B', U'\U0001F600', U'\U0010FFFF'}) {
    std::string bytes;
    utf8::append(bytes, c);
    const std::size_t length = utf8::sequence_at(bytes, 0);
    ASSERT_EQ(length, bytes.size());
    EXPECT_EQ(utf8::decode_at(bytes, 0, length), c);
  }
}

}  // namespace
}  // namespace morv
