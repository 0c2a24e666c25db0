// The command table against a real store in a temporary directory.
#include "host/command_table.hpp"

#include "host/answer_pages.hpp"
#include "host/places.hpp"
#include "host/tests/support.hpp"
#include "testing/files.hpp"
#include "store/sqlite_event_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace morv {
namespace {

using testing::call;
using testing::event_json;

// No command can meet a state without what it takes: there is no such state.
static_assert(!std::is_default_constructible_v<HostState>);
// A HostState cannot be built from a store, a path and art paths alone: the
// StorePathWithBytesThatAreNotUtf8IsAValidText test below also passes the updater from
// testing::quiet_updater as a fourth argument.
static_assert(!std::is_constructible_v<HostState, SqliteEventStore, StorePath, ArtPaths>);

// Each test gets a fresh temporary directory, a HostState opened over it and its own worker.
// Members initialise in declaration order, so dir must come before db_path and opened, and state,
// a reference into opened, must come after it.
class CommandTable : public ::testing::Test {
 protected:
  // Counts rows through a separate read-only SQLite connection, so the count reflects what reached
  // the file rather than what the host state reports about itself.
  int stored_rows() const {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, opening only succeeds if the file already exists; it never
    // creates an empty database here.
    sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM events", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    // COUNT(*) always yields exactly one row, so the first column of the single step is the total.
    int rows = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  testing::TempDir dir;
  std::filesystem::path db_path = dir.path() / "events.sqlite3";
  // testing::open_state owns the state it builds. The reference below only shortens the tests,
  // which pass state and worker to call.
  std::unique_ptr<HostState> opened = testing::open_state(dir.path());
  HostState& state = *opened;
  // spawned counts the jobs handed to this worker: two art calls give 2 and a rejected call gives
  // 0. Jobs have finished by the time call returns, because the tests read their answers right
  // away.
  testing::InlineWorker worker;
};

// A size of 8, with each of the 8 distinct names found, proves the list is exactly these names
// with none repeated.
TEST_F(CommandTable, KnowsExactlyTheEightNames) {
  auto names = command_names();
  ASSERT_EQ(names.size(), 8u);
  for (auto name : {"morv_events_append", "morv_events_load", "morv_events_load_context", "morv_work_ids",
                    "morv_store_path", "morv_art_generate", "morv_art_read", "morv_art_available"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

// The quoted names of one `export const <list> = { key: 'name', ... }` block.
std::set<std::string> page_list(const std::string& source, const std::string& list) {
  // Takes the first "export const <list> = {" and cuts at the first "}" after it, so it only reads
  // flat lists. For example, "export const COMMANDS = { a: 'x', b: 'y' }" gives {"x", "y"}.
  const auto begin = source.find("export const " + list + " = {");
  // If begin is npos, searching from npos also yields npos, which the check below catches.
  const auto end = source.find("}", begin);
  EXPECT_NE(begin, std::string::npos) << list;
  std::set<std::string> names;
  // A missing list returns an empty set, so the caller's equality check fails as well as the
  // EXPECT above.
  if (begin == std::string::npos || end == std::string::npos) return names;
  const std::string block = source.substr(begin, end - begin);
  // Captures whatever sits between single quotes after a colon. The regex is static, so it is
  // compiled once for all calls.
  static const std::regex quoted(R"(:\s*'([^']*)')");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), quoted); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1].str());
  }
  return names;
}

// A set ignores order and duplicates, so the page and the table are compared only as collections
// of names.
std::set<std::string> names_of(std::span<const std::string_view> names) {
  return {names.begin(), names.end()};
}

// The page source named by MORV_PAGE_COMMANDS must list exactly the command names and the shell
// operation names that the table answers, in both directions.
TEST_F(CommandTable, ThePageCallsExactlyTheNamesTheTableAnswers) {
  const std::string source = testing::read_file(MORV_PAGE_COMMANDS);
  EXPECT_EQ(page_list(source, "COMMANDS"), names_of(command_names()));
  EXPECT_EQ(page_list(source, "SHELL_OPERATIONS"), names_of(shell_operation_names()));
}

// Names are matched byte for byte: case changes, a leading or trailing space, the empty name and a
// bare prefix are all unknown. Each one gets a single reply made of the fixed error prefix
// followed by the name as given.
TEST_F(CommandTable, NamesAreComparedExactlyAndAnUnknownOneIsAnswered) {
  // The shell's own operations need the allow-list, which this context lacks.
  for (auto name : {"MORV_WORK_IDS", "morv_work_ids ", " morv_work_ids", "app_version", "", "morv_events",
                    "plugin:process|restart"}) {
    auto result = call(state, worker, name);
    // Exactly one reply: an unknown name must neither go unanswered nor be answered twice.
    ASSERT_EQ(result.replies, 1) << name;
    ASSERT_FALSE(result.ok()) << name;
    EXPECT_EQ(result.error(), "コマンドが見つからない: " + std::string(name));
  }
}

TEST_F(CommandTable, ShellOperationsAreServedOnlyWhenTheAllowListGrantsThem) {
  // The config built from an empty input grants app_version. Replacing the allow-list with a
  // single other operation withdraws that grant.
  AppConfig config = build_config({});
  EXPECT_EQ(call(state, worker, "app_version", Json::object(), &config).value(), "0.1.2");
  config.allowed_operations = {"plugin:updater|progress"};
  EXPECT_FALSE(call(state, worker, "app_version", Json::object(), &config).ok());
}

// e1 goes to work w1 with context check, and e2 goes to w2 with context lettering. Loading w1
// returns only e1, w2 has nothing in check, and the work ids come back in the order w1, w2.
TEST_F(CommandTable, AppendThenLoadRoundTrips) {
  auto appended = call(state, worker, "morv_events_append",
                       {{"events", {event_json("e1"), event_json("e2", "w2", "lettering")}}});
  ASSERT_TRUE(appended.ok()) << appended.error();
  // A successful append answers null rather than an echo of what was stored.
  EXPECT_TRUE(appended.value().is_null());

  auto loaded = call(state, worker, "morv_events_load", {{"workId", "w1"}});
  ASSERT_TRUE(loaded.ok());
  ASSERT_EQ(loaded.value().size(), 1u);
  EXPECT_EQ(loaded.value()[0], event_json("e1"));

  auto in_context = call(state, worker, "morv_events_load_context", {{"workId", "w2"}, {"context", "check"}});
  ASSERT_TRUE(in_context.ok());
  EXPECT_EQ(in_context.value(), Json::array());

  auto ids = call(state, worker, "morv_work_ids");
  ASSERT_TRUE(ids.ok());
  EXPECT_EQ(ids.value(), (Json{"w1", "w2"}));
}

// The second batch mixes a new id with an already stored one. The whole batch is refused, only the
// clashing id is listed, and the row count stays at 1, so e9 was not written either.
TEST_F(CommandTable, DuplicateIsRejectedWithTheStoreObject) {
  ASSERT_TRUE(call(state, worker, "morv_events_append", {{"events", {event_json("e1")}}}).ok());
  auto again = call(state, worker, "morv_events_append", {{"events", {event_json("e9"), event_json("e1")}}});
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), (Json{{"kind", "duplicate"}, {"ids", {"e1"}}}));
  EXPECT_EQ(stored_rows(), 1);
}

// The page receives the writers' own texts: events with their members in
// declared order, the store error as its object.
TEST_F(CommandTable, RepliesAreTheExactTextsThePageReceives) {
  // The event members come out in declared order (id, workId, context, type, ...), while the keys
  // of the payload object come out sorted: a before b, and c before d. The non-ASCII text stays
  // raw instead of being escaped.
  Json event = event_json("e1");
  event["causationId"] = "c0";
  event["actor"] = {{"kind", "ai"}, {"model", "gpt-x"}};
  event["payload"] = Json::parse(R"({"b":"コマ","a":{"d":2,"c":3}})");
  ASSERT_TRUE(call(state, worker, "morv_events_append", {{"events", {event}}}).ok());

  const std::string loaded =
      R"({"ok":true,"value":[{"id":"e1","workId":"w1","context":"check","type":"issue_dismissed",)"
      R"("schemaVersion":1,"at":"2026-12-16T10:00:00.000Z","causationId":"c0",)"
      R"("actor":{"kind":"ai","model":"gpt-x"},"payload":{"a":{"c":3,"d":2},"b":"コマ"}}]})";
  EXPECT_EQ(call(state, worker, "morv_events_load", {{"workId", "w1"}}).reply_text(), loaded);
  EXPECT_EQ(call(state, worker, "morv_events_load_context", {{"workId", "w1"}, {"context", "check"}}).reply_text(),
            loaded);
  // A work with no events still answers ok with an empty array, not null.
  EXPECT_EQ(call(state, worker, "morv_events_load", {{"workId", "nobody"}}).reply_text(),
            R"({"ok":true,"value":[]})");

  auto again = call(state, worker, "morv_events_append", {{"events", {event_json("e9"), event_json("e1")}}});
  // The store error keeps its keys sorted (ids, kind) and sits under "error", before "ok".
  EXPECT_EQ(again.reply_text(), R"({"error":{"ids":["e1"],"kind":"duplicate"},"ok":false})");
}

// A record longer than a page crosses from the worker in pages, each a list of
// whole events under the page size; joined, they are the record in order.
// A short one stays one text.
TEST_F(CommandTable, ALoadLongerThanAPageAnswersInPages) {
  // 300 events, each carrying over 3000 bytes of payload, come to roughly 0.9 MB, which the test
  // expects to need more than one page.
  Json events = Json::array();
  for (int i = 0; i < 300; ++i) {
    Json event = event_json("e" + std::to_string(1000 + i));
    // The text puts a quote, a comma, brackets and multi-byte characters inside a string. Joining
    // the pages only gives back the same events if every page ends between whole events and is
    // measured in bytes.
    event["payload"] = {{"pageNo", i}, {"why", std::string(3000, 'x') + "\",]}見開き"}};
    events.push_back(event);
  }
  ASSERT_TRUE(call(state, worker, "morv_events_append", {{"events", events}}).ok());
  // A separate small work checks that a short load is still answered as a single JsonText.
  ASSERT_TRUE(call(state, worker, "morv_events_append", {{"events", {event_json("s1", "w-short")}}}).ok());

  for (const char* name : {"morv_events_load", "morv_events_load_context"}) {
    // morv_events_load accepts the extra context key, so one argument object serves both commands.
    auto loaded = call(state, worker, name, {{"workId", "w1"}, {"context", "check"}});
    ASSERT_TRUE(loaded.ok()) << name;
    const auto* paged = std::get_if<JsonPages>(&loaded.answer->value());
    ASSERT_NE(paged, nullptr) << name;
    EXPECT_GT(paged->pages.size(), 1u) << name;
    // elements counts events across all pages together, not pages.
    EXPECT_EQ(paged->elements, events.size()) << name;
    for (const auto& page : paged->pages) EXPECT_LE(page.size(), kAnswerPageBytes) << name;
    EXPECT_EQ(loaded.value(), events) << name;
    // The reply text joins the pages into one envelope that parses the same as an answer sent in
    // one piece.
    EXPECT_EQ(Json::parse(loaded.reply_text()), (Json{{"ok", true}, {"value", events}})) << name;
  }
  auto short_load = call(state, worker, "morv_events_load", {{"workId", "w-short"}});
  EXPECT_TRUE(std::holds_alternative<JsonText>(short_load.answer->value()));
}

// The outcome keys come out as ok, kind, said, limit_percent, which is not sorted order. Here ok
// is the string "false", not a boolean, yet the call itself succeeds.
TEST_F(CommandTable, ArtOutcomeIsRepliedWithItsKeysInOrder) {
  // No agent on PATH: the run ends in the "unavailable" outcome.
  testing::TempDir empty;
  testing::ScopedEnv path("PATH", empty.path().string());
  auto result = call(state, worker, "morv_art_generate", {{"prompt", "p"}, {"mark", "m"}, {"refs", Json::array()}});
  EXPECT_EQ(result.reply_text(),
            R"({"ok":true,"value":{"ok":"false","kind":"unavailable","said":"","limit_percent":null}})");
}

// A schemaVersion of 0 makes the batch broken, and the error lists one problem for the one bad
// field.
TEST_F(CommandTable, BrokenBatchIsRejectedWithItsProblems) {
  auto event = event_json("e1");
  event["schemaVersion"] = 0;
  auto result = call(state, worker, "morv_events_append", {{"events", {event}}});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error()["kind"], "broken");
  EXPECT_EQ(result.error()["problems"].size(), 1u);
}

// An empty batch is a success that answers null and writes no row.
TEST_F(CommandTable, EmptyBatchAnswersNullAndTouchesNothing) {
  auto result = call(state, worker, "morv_events_append", {{"events", Json::array()}});
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.value().is_null());
  EXPECT_EQ(stored_rows(), 0);
}

// name labels the generated test, command and args form the call, and key is the argument the
// error must name.
struct BadArgs {
  std::string name;
  std::string command;
  Json args;
  std::string key;
};

// Deriving from the fixture gives every case its own fresh store and worker, so the row and spawn
// counts start at zero.
class CommandArguments : public CommandTable, public ::testing::WithParamInterface<BadArgs> {};

// Validation happens before any work: the call gets one string rejection, the worker is never
// given a job, and no row is written.
TEST_P(CommandArguments, AreRejectedNamingCommandAndKeyBeforeAnythingRuns) {
  const auto& param = GetParam();
  auto result = call(state, worker, param.command, param.args);
  ASSERT_EQ(result.replies, 1);
  ASSERT_FALSE(result.ok());
  ASSERT_TRUE(result.error().is_string());
  auto text = result.error().get<std::string>();
  EXPECT_NE(text.find(param.command), std::string::npos) << text;
  // Spaces on both sides make the key count only as a separate word. For example, "events" inside
  // "morv_events_append" does not satisfy the check.
  EXPECT_NE(text.find(" " + param.key + " "), std::string::npos) << text;
  EXPECT_EQ(worker.spawned, 0);
  EXPECT_EQ(stored_rows(), 0);
}

// An otherwise valid event with its workId removed. Placed second in the batch, it shows that
// every element is checked, not only the first.
Json without_work_id() {
  auto event = event_json("e2");
  event.erase("workId");
  return event;
}

// The cases cover a missing key, a key of the wrong type and a bad element inside a list. The
// lambda names each case by BadArgs::name.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandArguments,
    ::testing::Values(
        BadArgs{"AppendWithoutEvents", "morv_events_append", Json::object(), "events"},
        BadArgs{"AppendEventsNotArray", "morv_events_append", {{"events", {{"id", "x"}}}}, "events"},
        BadArgs{"AppendSecondLacksWorkId", "morv_events_append", {{"events", {event_json("e1"), without_work_id()}}},
                "events"},
        BadArgs{"AppendTextAmongEvents", "morv_events_append", {{"events", {event_json("e1"), "e2"}}}, "events"},
        BadArgs{"LoadWithoutWorkId", "morv_events_load", Json::object(), "workId"},
        BadArgs{"LoadWorkIdNumber", "morv_events_load", {{"workId", 3}}, "workId"},
        BadArgs{"LoadContextWithoutContext", "morv_events_load_context", {{"workId", "w1"}}, "context"},
        BadArgs{"ReadWithoutSha", "morv_art_read", Json::object(), "sha256"},
        BadArgs{"ReadShaNumber", "morv_art_read", {{"sha256", 5}}, "sha256"},
        BadArgs{"GenerateWithoutPrompt", "morv_art_generate", {{"mark", "m"}, {"refs", Json::array()}}, "prompt"},
        BadArgs{"GenerateModelNumber", "morv_art_generate",
                {{"prompt", "p"}, {"mark", "m"}, {"model", 5}, {"refs", Json::array()}}, "model"},
        BadArgs{"GenerateRefsNotTexts", "morv_art_generate",
                {{"prompt", "p"}, {"mark", "m"}, {"refs", {1}}}, "refs"},
        BadArgs{"GenerateMarkNumber", "morv_art_generate", {{"prompt", "p"}, {"mark", 5}, {"refs", Json::array()}},
                "mark"},
        BadArgs{"GenerateRefsText", "morv_art_generate", {{"prompt", "p"}, {"mark", "m"}, {"refs", "abc"}}, "refs"}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(CommandTable, LoadOfAWorkWithoutEventsIsEmpty) {
  auto result = call(state, worker, "morv_events_load", {{"workId", "nobody"}});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), Json::array());
}

// The path is answered from the path the state holds, so removing the file does not make the call
// fail.
TEST_F(CommandTable, StorePathAnswersEvenAfterTheFileIsGone) {
  std::filesystem::remove(db_path);
  auto result = call(state, worker, "morv_store_path");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), db_path.string());
}

// The store is opened at one path while the state is given another containing byte 0xFF, which is
// not UTF-8. The answer replaces that byte with U+FFFD (EF BF BD), so the reply stays valid text.
TEST_F(CommandTable, StorePathWithBytesThatAreNotUtf8IsAValidText) {
  testing::TempDir other;
  auto store = SqliteEventStore::open((other.path() / "events.sqlite3").string());
  ASSERT_TRUE(store.ok());
  HostState odd(std::move(store).value(), StorePath{std::filesystem::path("/tmp/a\xff" "b/events.sqlite3")},
                state.art, testing::quiet_updater(other.path()));
  auto result = call(odd, worker, "morv_store_path");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), "/tmp/a\xEF\xBF\xBD" "b/events.sqlite3");
}

// Both art commands go through the worker, one job each, so the count is 2. The result of generate
// does not matter here.
TEST_F(CommandTable, ArtCommandsRunOnTheWorker) {
  auto available = call(state, worker, "morv_art_available");
  ASSERT_TRUE(available.ok());
  EXPECT_TRUE(available.value().is_boolean());
  call(state, worker, "morv_art_generate", {{"prompt", "p"}, {"mark", "m"}, {"refs", Json::array()}});
  EXPECT_EQ(worker.spawned, 2);
}

// Keeps every job until the test lets it run, as a pool still busy with it would.
class HeldWorker final : public Worker {
 public:
  // Stores the job and its reply without running either.
  void spawn(std::function<Result<Answer, Failure>()> job, Respond reply) override {
    held.emplace_back(std::move(job), std::move(reply));
  }
  // Runs the held jobs in the order they arrived and replies to each one.
  void run_held() {
    // Moving the list out before running means a reply that spawns again adds to a new list
    // instead of the one being iterated. clear() puts the moved-from vector into a known empty
    // state.
    auto jobs = std::move(held);
    held.clear();
    for (auto& [job, reply] : jobs) reply(job());
  }
  std::vector<std::pair<std::function<Result<Answer, Failure>()>, Respond>> held;
};

// A large record takes seconds to read and write out; the window must answer
// whatever else the page asks meanwhile.
TEST_F(CommandTable, CallsAskedWhileALoadRunsAreAnsweredBeforeIt) {
  ASSERT_TRUE(call(state, worker, "morv_events_append", {{"events", {event_json("e1")}}}).ok());
  HeldWorker held;
  std::vector<std::string> answered;
  auto ask = [&](std::string_view name, const Json& args) {
    // The callback keeps name by value as a string_view; it refers to string literals that outlive
    // the test.
    dispatch(name, args, CommandContext{state, held, nullptr}, [&answered, name](Result<Answer, Failure> answer) {
      // A failed answer would be recorded with " rejected" appended, so the expected lists also
      // show that every call succeeded.
      answered.push_back(std::string(name) + (answer.ok() ? "" : " rejected"));
    });
  };
  ask("morv_events_load", {{"workId", "w1"}});
  ask("morv_events_load_context", {{"workId", "w1"}, {"context", "check"}});
  ask("morv_store_path", Json::object());
  ask("morv_events_append", {{"events", {event_json("e2")}}});
  ask("morv_work_ids", Json::object());
  EXPECT_EQ(answered, (std::vector<std::string>{"morv_store_path", "morv_events_append", "morv_work_ids"}));

  held.run_held();
  EXPECT_EQ(answered, (std::vector<std::string>{"morv_store_path", "morv_events_append", "morv_work_ids",
                                                "morv_events_load", "morv_events_load_context"}));
}

// A worker whose job crashes: generate rejects with a text, availability says false.
class CrashingWorker final : public Worker {
 public:
  // Replies with a failure text without ever running the job. Generate passes this on as a string
  // rejection, while availability turns it into false.
  void spawn(std::function<Result<Answer, Failure>()>, Respond reply) override {
    reply(Failure::text("worker crashed"));
  }
};

TEST_F(CommandTable, CrashedWorkerRejectsGenerateAndDeniesAvailability) {
  CrashingWorker crashing;
  auto generate = call(state, crashing, "morv_art_generate", {{"prompt", "p"}, {"mark", "m"}, {"refs", Json::array()}});
  ASSERT_FALSE(generate.ok());
  EXPECT_TRUE(generate.error().is_string());
  auto available = call(state, crashing, "morv_art_available");
  ASSERT_TRUE(available.ok());
  EXPECT_EQ(available.value(), false);
}

// A worker that throws while starting the job: the call still settles once.
class ThrowingWorker final : public Worker {
 public:
  // The exception leaves spawn before any reply. The test expects dispatch to turn it into one
  // rejection that carries the exception's message.
  void spawn(std::function<Result<Answer, Failure>()>, Respond) override { throw std::runtime_error("no threads"); }
};

TEST_F(CommandTable, AnExceptionInsideACommandBecomesOneRejection) {
  ThrowingWorker throwing;
  auto result = call(state, throwing, "morv_art_generate", {{"prompt", "p"}, {"mark", "m"}, {"refs", Json::array()}});
  EXPECT_EQ(result.replies, 1);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().get<std::string>().find("no threads"), std::string::npos);
}

}  // namespace
}  // namespace morv
