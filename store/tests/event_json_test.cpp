/*
 * Tests the event JSON writers and readers: the member order and escaping of the text form, the
 * repair of invalid UTF-8 in both forms, payloads nested deeper than recursion could follow, and
 * the shapes the readers accept along with their refusal messages. Most cases are tables run by
 * parameterised suites, and each PrintTo prints only the case name so that failures name the case.
 */
#include "store/event_record.hpp"
#include "store/tests/support.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

using testing::event;

// Combines an AI actor with a payload whose keys are unsorted at two levels, so the expected text
// shows the sorting at each level.
EventRecord full() {
  EventRecord e = event("e1");
  e.actor = Actor::ai("codex");
  e.payload = Json::parse(R"({"b":1,"a":{"d":2,"c":3}})");
  return e;
}

TEST(EventWriter, WritesMembersInDeclaredOrderWithoutCausation) {
  EXPECT_EQ(to_json_text(full()),
            R"({"id":"e1","workId":"w1","context":"check","type":"issue_dismissed",)"
            R"("schemaVersion":1,"at":"2024-05-01T10:00:00.000Z",)"
            R"("actor":{"kind":"ai","model":"codex"},"payload":{"a":{"c":3,"d":2},"b":1}})");
}

TEST(EventWriter, PutsCausationBetweenAtAndActor) {
  EventRecord e = event("e1");
  e.causation_id = "c0";
  // A null payload is written as "payload":null rather than being left out.
  e.payload = nullptr;
  EXPECT_EQ(to_json_text(std::vector{e}),
            R"([{"id":"e1","workId":"w1","context":"check","type":"issue_dismissed",)"
            R"("schemaVersion":1,"at":"2024-05-01T10:00:00.000Z","causationId":"c0",)"
            R"("actor":{"kind":"user"},"payload":null}])");
  EXPECT_EQ(to_json(e)["causationId"], "c0");
  // The generic form carries `causationId` only when it is set.
  EXPECT_FALSE(to_json(event("e2")).contains("causationId"));
}

TEST(EventWriter, EscapesOnlyWhatJsonRequires) {
  EventRecord e = event("e1");
  e.payload = std::string("コマ") + "\t\"\\\x01\n" + std::string(1, '\0');
  EXPECT_EQ(payload_text(e.payload), "\"コマ\\t\\\"\\\\\\u0001\\n\\u0000\"");
}

TEST(EventWriter, ReplacesInvalidUtf8InsteadOfThrowing) {
  EventRecord e = event("bad\xFF");
  e.actor = Actor::ai("m\xC3");
  e.payload = Json{{"k\xFE", "v\x80"}};
  const std::string replacement = "\xEF\xBF\xBD";
  std::string text;
  // nlohmann's `dump` throws on invalid UTF-8 by default, so no throw here shows that `to_json`
  // has already repaired every text.
  ASSERT_NO_THROW(text = to_json(e).dump());
  EXPECT_NE(text.find("\"id\":\"bad" + replacement + "\""), std::string::npos);
  EXPECT_NE(text.find("\"model\":\"m" + replacement + "\""), std::string::npos);
  EXPECT_NE(text.find("{\"k" + replacement + "\":\"v" + replacement + "\"}"), std::string::npos);
  ASSERT_NO_THROW(text = to_json_text(e));
  EXPECT_NE(text.find("\"id\":\"bad" + replacement + "\""), std::string::npos);
  // The text goes to the page verbatim, so it must parse as the same value.
  EXPECT_EQ(Json::parse(text), to_json(e));
}

// Built without recursion; far deeper than a stack could follow level by level.
Json nested(std::size_t depth, Json inner) {
  Json root = Json::array();
  Json* at = &root;
  // `at` follows the newest inner array. For example, depth 3 with inner x gives [[[x]]], with the
  // loop adding two levels below the root.
  for (std::size_t i = 1; i < depth; ++i) at = &at->emplace_back(Json::array());
  at->push_back(std::move(inner));
  return root;
}

struct DeepCase {
  const char* name;
  Json inner;
  const char* written;  // how `inner` comes out
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class DeepPayload : public ::testing::TestWithParam<DeepCase> {};

// Whatever a payload holds, writing, repairing and reading it back never
// follow its nesting on the stack.
TEST_P(DeepPayload, IsWrittenReadAndRepairedWithoutRecursion) {
  constexpr std::size_t kDepth = 200'000;
  EventRecord e = event("e1");
  e.payload = nested(kDepth, GetParam().inner);
  // Expects kDepth '[' characters, then the inner value's text, then kDepth ']' characters.
  const std::string expected = std::string(kDepth, '[') + GetParam().written + std::string(kDepth, ']');

  EXPECT_EQ(payload_text(e.payload), expected);
  const std::string text = to_json_text(e);
  const std::string tail = "\"payload\":" + expected + "}";
  // The payload is the last member, so the text must end with it followed by the event's closing
  // brace.
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  const Json generic = to_json(e);
  EXPECT_EQ(payload_text(generic["payload"]), expected);
  // This reads the generic form back and checks that the deep payload survives the round trip
  // unchanged.
  const auto read = event_from_json(generic);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(payload_text(read.value().payload), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeepPayload,
    ::testing::Values(DeepCase{"clean", Json{{"b", 1}, {"a", Json::array({true, nullptr, 1.5, "コマ"})}},
                               R"({"a":[true,null,1.5,"コマ"],"b":1})"},
                      DeepCase{"broken_texts", Json{{"k\xFE", Json::array({"v\x80", Json::object()})}},
                               "{\"k\xEF\xBF\xBD\":[\"v\xEF\xBF\xBD\",{}]}"}),
    morv::testing::CaseName());

struct BrokenTextCase {
  const char* name;
  std::string text;
  std::string written;  // each maximal ill-formed run becomes one U+FFFD
};

void PrintTo(const BrokenTextCase& c, std::ostream* os) { *os << c.name; }

class BrokenText : public ::testing::TestWithParam<BrokenTextCase> {};

// The page reads the text form; the generic form feeds the errors and the
// tests. Both carry one repair of a broken text, in every member.
TEST_P(BrokenText, IsRepairedAlikeInBothForms) {
  // The same broken text goes into the id, causation, model, and a payload key and value, so every
  // member must be repaired alike.
  EventRecord e = event(GetParam().text, GetParam().text);
  e.causation_id = GetParam().text;
  e.actor = Actor::ai(GetParam().text);
  e.payload = Json{{GetParam().text, Json::array({GetParam().text})}};
  const Json generic = to_json(e);
  EXPECT_EQ(Json::parse(to_json_text(e)), generic);
  EXPECT_EQ(generic["id"], GetParam().written);
  EXPECT_EQ(generic["payload"], (Json{{GetParam().written, Json::array({GetParam().written})}}));
  // The stored payload text must carry the same repair as the generic form's dump.
  EXPECT_EQ(payload_text(e.payload), generic["payload"].dump());
}

const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenText,
    ::testing::Values(BrokenTextCase{"one_bad_byte", "bad\xFF", "bad" + kReplacement},
                      BrokenTextCase{"cut_short_at_the_end", "x\xE3\x81", "x" + kReplacement},
                      BrokenTextCase{"cut_short_before_ascii", "\xE3\x81x", kReplacement + "x"},
                      BrokenTextCase{"cut_short_four_bytes", "\xF0\x9F\x98!", kReplacement + "!"},
                      BrokenTextCase{"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                      BrokenTextCase{"overlong", "\xC0\xAF", kReplacement + kReplacement}),
    morv::testing::CaseName());

struct ReadCase {
  const char* name;
  const char* input;
  const char* written;  // the event written back, or nullptr when refused
  const char* refusal;  // a part of the refusal message
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class EventReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EventReader, ReadsOrRefuses) {
  const ReadCase& c = GetParam();
  const auto read = event_from_json(Json::parse(c.input));
  // A non-null `written` means the read must succeed and write back exactly that text. Otherwise
  // the refusal message must contain `c.refusal`.
  if (c.written != nullptr) {
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(to_json_text(read.value()), c.written);
  } else {
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find(c.refusal), std::string::npos) << read.error().message;
  }
}

// The written form sorts the payload's keys, so a before b, and leaves out an absent causation.
constexpr const char* kWritten =
    R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a",)"
    R"("actor":{"kind":"user"},"payload":{"a":2,"b":1}})";

INSTANTIATE_TEST_SUITE_P(
    Forms, EventReader,
    ::testing::Values(
        ReadCase{"object", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"user"},"payload":{"b":1,"a":2}})", kWritten, nullptr},
        ReadCase{"null_causation_dropped", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","causationId":null,"actor":{"kind":"user"},"payload":{"b":1,"a":2}})", kWritten, nullptr},
        ReadCase{"extra_member_dropped", R"({"note":"x","id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"user"},"payload":{"b":1,"a":2}})", kWritten, nullptr},
        ReadCase{"array_of_nine", R"(["e1","w1","c","t",1,"a",null,["user"],{"b":1,"a":2}])", kWritten, nullptr},
        ReadCase{"empty_texts_and_zero_version", R"({"id":"","workId":"","context":"","type":"","schemaVersion":0,"at":"","causationId":"","actor":["ai",""],"payload":null})",
                 R"({"id":"","workId":"","context":"","type":"","schemaVersion":0,"at":"","causationId":"","actor":{"kind":"ai","model":""},"payload":null})", nullptr},
        ReadCase{"array_of_eight", R"(["e1","w1","c","t",1,"a",null,["user"]])", nullptr, "invalid length 8"},
        ReadCase{"float_version", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1.0,"at":"a","actor":{"kind":"user"},"payload":1})", nullptr, "`schemaVersion`: found number, expected a signed 64-bit integer"},
        ReadCase{"text_version", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":"1","at":"a","actor":{"kind":"user"},"payload":1})", nullptr, "`schemaVersion`: found string"},
        ReadCase{"huge_version", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":9223372036854775808,"at":"a","actor":{"kind":"user"},"payload":1})", nullptr, "out of the signed 64-bit range"},
        ReadCase{"missing_work", R"({"id":"e1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"user"},"payload":1})", nullptr, "missing field `workId`"},
        ReadCase{"number_id", R"({"id":7,"workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"user"},"payload":1})", nullptr, "`id`: found number, expected a string"},
        ReadCase{"missing_payload", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"user"}})", nullptr, "missing field `payload`"},
        ReadCase{"number_causation", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","causationId":3,"actor":{"kind":"user"},"payload":1})", nullptr, "`causationId`: found number"},
        ReadCase{"bad_actor", R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"AI","model":"x"},"payload":1})", nullptr, "`actor`: unknown variant \"AI\""},
        ReadCase{"text_event", R"("e1")", nullptr, "`event`: found string"}),
    morv::testing::CaseName());

struct ActorCase {
  const char* name;
  const char* input;
  const char* written;
  const char* refusal;
};

void PrintTo(const ActorCase& c, std::ostream* os) { *os << c.name; }

class ActorReader : public ::testing::TestWithParam<ActorCase> {};

TEST_P(ActorReader, ReadsOrRefuses) {
  const ActorCase& c = GetParam();
  const auto read = actor_from_json(Json::parse(c.input));
  if (c.written != nullptr) {
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(to_json(read.value()).dump(), c.written);
  } else {
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find(c.refusal), std::string::npos) << read.error().message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ActorReader,
    ::testing::Values(
        ActorCase{"user_model_ignored", R"({"kind":"user","model":"x"})", R"({"kind":"user"})", nullptr},
        ActorCase{"ai_object", R"({"kind":"ai","model":"gpt-5-codex","x":1})", R"({"kind":"ai","model":"gpt-5-codex"})", nullptr},
        ActorCase{"ai_array", R"(["ai","codex"])", R"({"kind":"ai","model":"codex"})", nullptr},
        ActorCase{"user_array", R"(["user"])", R"({"kind":"user"})", nullptr},
        ActorCase{"ai_without_model", R"({"kind":"ai"})", nullptr, "missing field `model`"},
        ActorCase{"kind_is_case_sensitive", R"({"kind":"AI","model":"x"})", nullptr, "unknown variant \"AI\" for `kind`, expected \"user\" or \"ai\""},
        ActorCase{"missing_kind", R"({"model":"x"})", nullptr, "missing field `kind`"},
        ActorCase{"number_model", R"({"kind":"ai","model":1})", nullptr, "`model`: found number"},
        ActorCase{"ai_array_short", R"(["ai"])", nullptr, "invalid length 1"},
        ActorCase{"ai_array_long", R"(["ai","codex","x"])", nullptr, "invalid length 3"},
        ActorCase{"user_array_long", R"(["user","x"])", nullptr, "invalid length 2"},
        ActorCase{"empty_array", R"([])", nullptr, "missing field `kind`"},
        ActorCase{"text", R"("user")", nullptr, "`actor`: found string"}),
    morv::testing::CaseName());

TEST(EventListReader, RefusesTheWholeListAtTheFirstBadElement) {
  const Json good = Json::parse(R"({"id":"e1","workId":"w1","context":"c","type":"t","schemaVersion":1,"at":"a","actor":{"kind":"user"},"payload":1})");
  const auto two = events_from_json(Json::array({good, good}));
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(two.value().size(), 2u);

  const auto with_text = events_from_json(Json::array({good, "e2"}));
  ASSERT_FALSE(with_text.ok());
  // `rfind(..., 0) == 0` checks for a prefix. The 1 is the index of the refused element, counting
  // from zero.
  EXPECT_EQ(with_text.error().message.rfind("event 1: ", 0), 0u) << with_text.error().message;

  const auto object = events_from_json(Json::object({{"events", Json::array()}}));
  ASSERT_FALSE(object.ok());
  // The list reader accepts only a JSON array, so an object holding an array is refused.
  EXPECT_NE(object.error().message.find("found object"), std::string::npos);
}

}  // namespace
}  // namespace morv
