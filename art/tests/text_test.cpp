/*
 * Table tests for the locale-independent text helpers: UTF-8 validity and repair, trailing scalar
 * values, Unicode lower-casing and JSON string decoding. Each PrintTo overload labels a case
 * through the fixture's case_label, so a failure names a readable case rather than raw bytes.
 */
#include "art/text.hpp"

#include "art/tests/fixture.hpp"
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace morv::art {
namespace {

struct Utf8Case {
  std::string bytes;
  bool valid;
  std::string lossy;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << testing::case_label(c.bytes); }

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, ValidatesAndReplacesByRule) {
  EXPECT_EQ(utf8::valid(GetParam().bytes), GetParam().valid);
  EXPECT_EQ(utf8::repaired(GetParam().bytes), GetParam().lossy);
}

// U+FFFD, the replacement character that the expected repaired texts are built from.
const std::string R = "\uFFFD";
// A cut-short sequence repairs to one replacement, while overlong and surrogate forms repair to
// one per byte; a byte that follows a cut-short sequence is kept.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test,
                         ::testing::Values(Utf8Case{"plain", true, "plain"}, Utf8Case{"日本語", true, "日本語"},
                                           Utf8Case{"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
                                           Utf8Case{"a\xFF" "b", false, "a" + R + "b"},
                                           Utf8Case{"\x80", false, R},
                                           Utf8Case{"\xC0\xAF", false, R + R},          // overlong
                                           Utf8Case{"\xE0\x80\x80", false, R + R + R},  // overlong
                                           Utf8Case{"\xED\xA0\x80", false, R + R + R},  // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", false, R + R + R + R},
                                           Utf8Case{"\xE3\x81", false, R},  // cut short: one character
                                           Utf8Case{"\xE3\x81x", false, R + "x"},
                                           Utf8Case{"\xF0\x9F\x98", false, R}));

TEST(Text, LastScalarsCountsCharactersNotBytes) {
  // Each kana is three bytes, so walking back from byte 15 and counting lead bytes stops at byte 9
  // after two.
  EXPECT_EQ(last_scalars("あいうえお", 2), "えお");
  // A count past the length returns the whole text, and the empty text stays empty.
  EXPECT_EQ(last_scalars("abc", 400), "abc");
  EXPECT_EQ(last_scalars("", 400), "");
  // Seven bytes, three of them lead bytes.
  EXPECT_EQ(scalar_count("日本x"), 3u);
}

struct LowerCase {
  std::string text;
  std::string lower;
};
void PrintTo(const LowerCase& c, std::ostream* os) { *os << testing::case_label(c.text); }

class LowerTest : public ::testing::TestWithParam<LowerCase> {};

TEST_P(LowerTest, MapsEveryCharacter) { EXPECT_EQ(unicode_lower(GetParam().text), GetParam().lower); }

INSTANTIATE_TEST_SUITE_P(Cases, LowerTest,
                         ::testing::Values(LowerCase{"I CANNOT", "i cannot"}, LowerCase{"ÀÉÎ", "àéî"},
                                           LowerCase{"ΣΑΣ", "σασ"}, LowerCase{"\u212A", "k"},  // Kelvin sign
                                           LowerCase{"\u0130", "i\u0307"}, LowerCase{"申し訳", "申し訳"},
                                           LowerCase{"ＡＢ", "ａｂ"}));

TEST(Text, LowerCasingIgnoresTheLocale) {
  // Under a Turkish locale tolower('I') would give a dotless i; ours never does.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The text is copied because the next setlocale call may overwrite the returned string.
  const std::string saved = old ? old : "C";
  // Where this locale is not installed, the call fails and the check runs under the previous
  // locale.
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  EXPECT_EQ(unicode_lower("I CANNOT"), "i cannot");
  // EXPECT_EQ does not return on failure, so the previous locale is always restored.
  std::setlocale(LC_ALL, saved.c_str());
}

struct JsonStringCase {
  std::string raw;
  std::optional<std::string> decoded;
};
void PrintTo(const JsonStringCase& c, std::ostream* os) { *os << testing::case_label(c.raw); }

class JsonStringTest : public ::testing::TestWithParam<JsonStringCase> {};

TEST_P(JsonStringTest, DecodesRfc8259Strings) { EXPECT_EQ(decode_json_string(GetParam().raw), GetParam().decoded); }

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    ::testing::Values(JsonStringCase{"plain", "plain"}, JsonStringCase{R"(a\nb)", "a\nb"},
                      JsonStringCase{R"(\"q\" \\ \/ \b\f\r\t)", "\"q\" \\ / \b\f\r\t"},
                      JsonStringCase{R"(\u3067\u304d\u307e\u305b\u3093)", "できません"},
                      JsonStringCase{R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"}, JsonStringCase{R"(\x41)", std::nullopt},
                      JsonStringCase{R"(\ud83d)", std::nullopt}, JsonStringCase{R"(\ude00)", std::nullopt},
                      JsonStringCase{R"(\ud83d\u0041)", std::nullopt}, JsonStringCase{R"(\u12)", std::nullopt},
                      JsonStringCase{"tab\there", std::nullopt}, JsonStringCase{"end\\", std::nullopt}));

}  // namespace
}  // namespace morv::art
