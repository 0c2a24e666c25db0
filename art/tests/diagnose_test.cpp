/*
 * Tests the run diagnosis. messages_of picks agent text out of one record line, usage_readings
 * reads used_percent numbers after a rate_limits marker, and reads_as_refusal looks for refusal
 * phrases. diagnose_record combines these over a whole record into a kind, what the agent said and
 * a usage limit. diagnose first picks, from a sessions folder, the record to read by the run's
 * mark and start time.
 */
#include "art/diagnose.hpp"

#include "art/tests/fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace morv::art {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// raw is pasted in without escaping, so callers pass text as it would appear inside a JSON string
// in the file, escapes included.
std::string assistant(const std::string& raw) {
  return R"({"type":"message","role":"assistant","content":[{"type":"output_text","text":")" + raw + "\"}]}";
}

struct MessagesCase {
  std::string line;
  Strings messages;
};
void PrintTo(const MessagesCase& c, std::ostream* os) { *os << testing::case_label(c.line); }

class MessagesTest : public ::testing::TestWithParam<MessagesCase> {};

TEST_P(MessagesTest, TakesLongTextValuesOfAgentLines) { EXPECT_EQ(messages_of(GetParam().line), GetParam().messages); }

// Text values under 10 raw characters are dropped: 9 digits give nothing and 10 are kept. The same
// holds for 9 and 10 Japanese characters, so length counts characters, not bytes. A user-role line
// gives nothing, and an agent_message line gives each of its text values.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessagesTest,
    ::testing::Values(MessagesCase{assistant("123456789"), {}}, MessagesCase{assistant("1234567890"), {"1234567890"}},
                      // 12 raw characters with an escaped line feed: 11 decoded, length tested on the raw 12.
                      MessagesCase{assistant(R"(12345\n67890)"), {"12345\n67890"}},
                      MessagesCase{assistant("あいうえおかきくけこ"), {"あいうえおかきくけこ"}},
                      MessagesCase{assistant("あいうえおかきくけ"), {}},
                      MessagesCase{assistant(R"(\u3067\u304d\u307e\u305b\u3093)"), {"できません"}},
                      // Not a JSON string (unknown escape, lone surrogate): kept as written.
                      MessagesCase{assistant(R"(bad \x escape here)"), {R"(bad \x escape here)"}},
                      MessagesCase{assistant(R"(\ud83d lone surrogate)"), {R"(\ud83d lone surrogate)"}},
                      MessagesCase{R"({"type":"agent_message","text":"first message","text":"second one!"})",
                                   {"first message", "second one!"}},
                      MessagesCase{R"({"role":"user","text":"not the agent's words"})", {}}));

struct ReadingsCase {
  std::string after_colon;
  std::vector<double> readings;
};
void PrintTo(const ReadingsCase& c, std::ostream* os) { *os << testing::case_label(c.after_colon); }

class ReadingsTest : public ::testing::TestWithParam<ReadingsCase> {};

TEST_P(ReadingsTest, ReadsPlainDecimalNumbers) {
  // after_colon follows the used_percent key directly, so each case sets both the separator and
  // the value.
  const std::string line = R"({"rate_limits":{"primary":{"used_percent")" + GetParam().after_colon + "}}}";
  EXPECT_EQ(usage_readings(line), GetParam().readings);
}

// Spaces may stand around the colon, but a tab may not. A value is digits with at most one point,
// so "95." reads 95 and "1e2" stops at e and reads 1. "1.2.3", "-3", a quoted number and a lone
// point give nothing. Every used_percent on the line is read.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingsTest,
                         ::testing::Values(ReadingsCase{":95", {95}}, ReadingsCase{": 97.5,", {97.5}},
                                           ReadingsCase{"  :  .5", {0.5}}, ReadingsCase{":95.", {95}},
                                           ReadingsCase{":.", {}}, ReadingsCase{":1.2.3", {}}, ReadingsCase{":-3", {}},
                                           ReadingsCase{":\"97\"", {}}, ReadingsCase{":\t97", {}},
                                           ReadingsCase{":1e2", {1}}, ReadingsCase{" 97", {}},
                                           ReadingsCase{":12.5,\"used_percent\":97", {12.5, 97}}));

TEST(Diagnose, ReadingsNeedTheRateLimitsMarker) {
  // Without the rate_limits marker on the line, used_percent is not read.
  EXPECT_TRUE(usage_readings(R"({"used_percent":97})").empty());
}

class RefusalTest : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

TEST_P(RefusalTest, FindsPhrasesAnywhere) { EXPECT_EQ(reads_as_refusal(GetParam().first), GetParam().second); }

// Matching ignores case, as "I CANNOT" shows, but "can’t" with a typographic apostrophe does not
// match, and empty text is no refusal.
INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest,
                         ::testing::Values(std::pair{std::string("申し訳ありません"), true},
                                           std::pair{std::string("その画像はお作りできかねます"), true},
                                           std::pair{std::string("I CANNOT draw that"), true},
                                           std::pair{std::string("This is a violation"), true},
                                           std::pair{std::string("I was unable to save the file"), true},
                                           std::pair{std::string("I can\u2019t help with that"), false},
                                           std::pair{std::string("Here is the panel"), false},
                                           std::pair{std::string(), false}));

struct RecordCase {
  std::string name;
  Strings lines;
  std::string kind;
  std::string said;
  std::optional<double> limit;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class DiagnoseRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DiagnoseRecordTest, ClassifiesTheRun) {
  std::string record;
  // Each line ends with a line feed, as in a record file.
  for (const auto& line : GetParam().lines) record += line + "\n";
  const Diagnosis d = diagnose_record(record);
  EXPECT_EQ(d.kind, GetParam().kind);
  EXPECT_EQ(d.said, GetParam().said);
  EXPECT_EQ(d.limit_percent, GetParam().limit);
}

const std::string kRateLine = R"({"rate_limits":{"primary":{"used_percent":12.5},"secondary":{"used_percent":97}}})";
// An empty record is no-tool, while a line naming image_gen with no message is died, and refused
// when a refusal follows it. The later message is under 10 characters and ignored, so said keeps
// the longer one. limit is 97 even though a later line reads 40, and one line can give both a
// message and a reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiagnoseRecordTest,
    ::testing::Values(
        RecordCase{"nothing", {"{}"}, "no-tool", "", std::nullopt},
        RecordCase{"prompt_names_tool", {R"({"text":"use image_gen to draw"})"}, "died", "", std::nullopt},
        RecordCase{"refused_over_tool", {"image_gen", assistant("I cannot draw this.")}, "refused", "I cannot draw this.",
                   std::nullopt},
        RecordCase{"short_later_message",
                   {assistant("a long enough message"), assistant("short")},
                   "no-tool", "a long enough message", std::nullopt},
        RecordCase{"limits", {kRateLine, R"({"rate_limits":{"used_percent":40}})"}, "no-tool", "", 97.0},
        RecordCase{"both_rules_on_a_line",
                   {R"({"type":"agent_message","text":"rate limit reached","rate_limits":{"used_percent":100}})"},
                   "no-tool", "rate limit reached", 100.0}),
    [](const ::testing::TestParamInfo<RecordCase>& c) { return c.param.name; });

TEST(Diagnose, NoRecordWithoutAMatchingFile) {
  testing::TempDir dir;
  const WallTime start = std::chrono::system_clock::now();
  // A missing folder gives no-record with nothing said and no limit, and so does a folder whose
  // only file lacks the mark.
  const Diagnosis missing = diagnose(dir.path() / "missing", "mark-1", start);
  EXPECT_EQ(missing.kind, "no-record");
  EXPECT_EQ(missing.said, "");
  EXPECT_EQ(missing.limit_percent, std::nullopt);
  testing::write_file(dir.path() / "a.jsonl", assistant("I cannot do it at all"));
  EXPECT_EQ(diagnose(dir.path(), "mark-1", start).kind, "no-record");
}

TEST(Diagnose, ReadsOnlyTheNewestRecordOfTheRun) {
  testing::TempDir dir;
  const WallTime start = std::chrono::system_clock::now();
  // Both files hold the mark and fall inside the window, but new.jsonl is a second newer. Only it
  // is read, so the older file's refusal does not count, leaving no-tool with nothing said.
  testing::write_file(dir.path() / "old.jsonl", "mark-1\n" + assistant("I cannot do it at all") + "\n");
  testing::set_mtime(dir.path() / "old.jsonl", start);
  testing::write_file(dir.path() / "new.jsonl", "mark-1\n");
  testing::set_mtime(dir.path() / "new.jsonl", start + 1s);
  const Diagnosis d = diagnose(dir.path(), "mark-1", start);
  EXPECT_EQ(d.kind, "no-tool");
  EXPECT_EQ(d.said, "");
}

}  // namespace
}  // namespace morv::art
