// The record stays append-only against another program: the `sqlite3` command
// line tool, run on the store's real file.
#include "store/sqlite_event_store.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

using testing::event;
using testing::query_text;
using testing::raw;
using testing::sqlite3_tool;
using testing::TempDir;
using testing::ToolRun;

// Fixture: each test gets a fresh file holding e1 and e2 appended by the store. The `sqlite3` tool
// plays the other program, working on that same path.
class OtherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = SqliteEventStore::open(path);
    ASSERT_TRUE(opened.ok()) << store_error_text(opened.error());
    // `value()` is taken from an rvalue, so the store is moved into the optional.
    store.emplace(std::move(opened).value());
    // Equal times: only the storage order tells the two apart.
    ASSERT_TRUE(store->append({event("e1"), event("e2")}).ok());
  }

  // Uses `EXPECT` because gtest's `ASSERT` macros cannot be used in a function that returns a
  // value. A failed load returns no ids, so the caller's comparison fails as well.
  std::vector<std::string> loaded_ids() {
    const auto events = store->load("w1");
    EXPECT_TRUE(events.ok()) << store_error_text(events.error());
    std::vector<std::string> ids;
    if (events.ok()) {
      for (const auto& e : events.value()) ids.push_back(e.id);
    }
    return ids;
  }

  // `dir` must be declared before `path`: members are initialised in declaration order, and `path`
  // calls `dir.file`.
  TempDir dir;
  std::string path = dir.file("events.sqlite3");
  // An optional, so a test can close the store's connection with `reset()` before another program
  // or a second open touches the file.
  std::optional<SqliteEventStore> store;
};

struct StatementCase {
  const char* name;
  const char* sql;
  const char* refusal;  // nullptr: the statement passes
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

class Statements : public OtherProgram, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(Statements, ThatWouldChangeStoredEventsAreRefused) {
  // The tool runs while the fixture's store still holds its own connection to the file.
  const ToolRun run = sqlite3_tool(dir, path, GetParam().sql);
  if (GetParam().refusal == nullptr) {
    EXPECT_TRUE(run.ok) << run.output;
    return;
  }
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.output.find(GetParam().refusal), std::string::npos) << run.output;
  // The store still loads both events, in storage order.
  EXPECT_EQ(loaded_ids(), (std::vector<std::string>{"e1", "e2"}));
  // Rowids 1 and 2 and their payloads are untouched. A REPLACE deletes and reinserts the row, so
  // it would have moved a rowid or changed a payload.
  EXPECT_EQ(query_text(raw(path), "SELECT group_concat(rowid || payload, ' ') FROM events"),
            R"(1{"pageNo":1} 2{"pageNo":1})");
}

// These macros are joined to their neighbours by string-literal concatenation when the case tables
// are built.
#define FORGED_COLUMNS "(id, work_id, context, type, schema_version, at, actor_kind, payload) "
// Supplies the values for the last six columns and closes the VALUES list; each use provides id
// and work_id before it.
#define FORGED_VALUES "'check', 'forged', 1, '2024-05-01T10:00:00.000Z', 'user', '{}')"

// REPLACE over a stored id or rowid is refused with the update message, not the delete message.
// Setting `_rowid_` to 0 would put e2 in front of e1. A plain insert of a new event still passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Statements,
    ::testing::Values(
        StatementCase{"insert_or_replace_over_a_stored_id",
                      "INSERT OR REPLACE INTO events " FORGED_COLUMNS "VALUES ('e1', 'w1', " FORGED_VALUES,
                      store_texts::kNoUpdateMessage},
        StatementCase{"replace_into_over_a_stored_id",
                      "REPLACE INTO events " FORGED_COLUMNS "VALUES ('e2', 'w1', " FORGED_VALUES,
                      store_texts::kNoUpdateMessage},
        StatementCase{"replace_into_over_a_stored_rowid",
                      "REPLACE INTO events (rowid, id, work_id, context, type, schema_version, at, actor_kind, payload) "
                      "VALUES (1, 'new', 'w1', " FORGED_VALUES,
                      store_texts::kNoUpdateMessage},
        StatementCase{"reorder_by_rowid", "UPDATE events SET rowid = rowid + 100", store_texts::kNoUpdateMessage},
        StatementCase{"move_one_row_first", "UPDATE events SET _rowid_ = 0 WHERE id = 'e2'",
                      store_texts::kNoUpdateMessage},
        StatementCase{"update_payload", "UPDATE events SET payload = '{}'", store_texts::kNoUpdateMessage},
        StatementCase{"delete", "DELETE FROM events WHERE id = 'e1'", store_texts::kNoDeleteMessage},
        StatementCase{"update_synced_at_alone", "UPDATE events SET synced_at = '2024-05-02T00:00:00Z'",
                      nullptr},
        StatementCase{"insert_a_new_event", "INSERT INTO events " FORGED_COLUMNS "VALUES ('e3', 'w1', " FORGED_VALUES,
                      nullptr}),
    morv::testing::CaseName());

struct TriggerCase {
  const char* name;
  // A statement that the named trigger refuses; the name serves both as the trigger to drop and as
  // the case label.
  const char* refused;  // a statement the trigger refuses
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class DroppedTrigger : public OtherProgram, public ::testing::WithParamInterface<TriggerCase> {};

// A trigger dropped by another program is back, with its own text, the next
// time the studio opens the file.
TEST_P(DroppedTrigger, IsRecreatedWhenTheFileIsOpenedAgain) {
  const std::string text_of =
      std::string("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = '") + GetParam().name + "'";
  const std::string before = query_text(raw(path), text_of);
  ASSERT_FALSE(before.empty());
  // Closes the store's connection before the tool changes the schema.
  store.reset();
  const ToolRun dropped = sqlite3_tool(dir, path, std::string("DROP TRIGGER ") + GetParam().name + ";");
  ASSERT_TRUE(dropped.ok) << dropped.output;
  // The trigger is really gone before the reopen.
  ASSERT_EQ(query_text(raw(path), text_of), "");

  auto reopened = SqliteEventStore::open(path);
  ASSERT_TRUE(reopened.ok()) << store_error_text(reopened.error());
  // The reopen restores the trigger with exactly the text it had before.
  EXPECT_EQ(query_text(raw(path), text_of), before);
  // The trigger is put back without any change to the schema version.
  EXPECT_EQ(query_text(raw(path), "PRAGMA user_version"), "1");
  const ToolRun again = sqlite3_tool(dir, path, GetParam().refused);
  EXPECT_FALSE(again.ok) << again.output;
  EXPECT_NE(again.output.find("events は追記のみ"), std::string::npos) << again.output;
  // Both rows keep their ids and rowids after the refused statement.
  EXPECT_EQ(query_text(raw(path), "SELECT group_concat(id || ':' || rowid, ' ') FROM events"), "e1:1 e2:2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroppedTrigger,
    ::testing::Values(TriggerCase{"events_no_delete", "DELETE FROM events;"},
                      TriggerCase{"events_no_update", "UPDATE events SET payload = '{}';"},
                      TriggerCase{"events_no_replace",
                                  "REPLACE INTO events " FORGED_COLUMNS "VALUES ('e1', 'w1', " FORGED_VALUES ";"},
                      TriggerCase{"events_no_reorder", "UPDATE events SET rowid = rowid + 100;"},
                      TriggerCase{"events_no_low_rowid",
                                  "INSERT INTO events (rowid, id, work_id, context, type, schema_version, at, "
                                  "actor_kind, payload) VALUES (0, 'z', 'w1', " FORGED_VALUES ";"}),
    morv::testing::CaseName());

// A planted trigger that silently skips inserts: the append must not answer
// success for rows that were never stored.
struct IgnoredCase {
  const char* name;
  const char* when;  // the planted trigger's condition
  std::vector<std::string> batch;
};

void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class IgnoredInsert : public OtherProgram, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredInsert, FailsTheWholeBatch) {
  // `RAISE(IGNORE)` skips the row without an error, so SQLite reports the statement as successful.
  // The store has to notice that nothing was inserted.
  const ToolRun planted = sqlite3_tool(
      dir, path,
      std::string("CREATE TRIGGER zz BEFORE INSERT ON events WHEN ") + GetParam().when +
          " BEGIN SELECT RAISE(IGNORE); END;");
  ASSERT_TRUE(planted.ok) << planted.output;
  std::vector<EventRecord> batch;
  for (const auto& id : GetParam().batch) batch.push_back(event(id));
  const auto appended = store->append(batch);
  ASSERT_FALSE(appended.ok());
  // The error must be the `Failed` alternative, not some other kind of store error.
  const auto* failure = std::get_if<StoreError::Failed>(&appended.error().what);
  ASSERT_NE(failure, nullptr) << store_error_text(appended.error());
  // The message carries the `kInsertChanged` text filled with a changed-row count of 0.
  EXPECT_NE(failure->message.find(text::fill(store_texts::kInsertChanged, {{"count", 0}})), std::string::npos)
      << failure->message;
  // No event of the batch is stored, not even e3 and e4 when only e5 is skipped, so a batch is all
  // or nothing.
  EXPECT_EQ(loaded_ids(), (std::vector<std::string>{"e1", "e2"}));
}

// `every_insert` skips each row. `the_last_of_a_batch` lets e3 and e4 in first and skips only e5.
INSTANTIATE_TEST_SUITE_P(Cases, IgnoredInsert,
                         ::testing::Values(IgnoredCase{"every_insert", "1", {"e3"}},
                                           IgnoredCase{"the_last_of_a_batch", "NEW.id = 'e5'", {"e3", "e4", "e5"}}),
                         morv::testing::CaseName());

// Another program replaced a trigger under its own name with a harmless one.
struct WeakenedCase {
  const char* name;
  const char* weakened;  // the replacement's text
  const char* refused;   // a statement the store's own trigger refuses
};

void PrintTo(const WeakenedCase& c, std::ostream* os) { *os << c.name; }

class WeakenedTrigger : public OtherProgram, public ::testing::WithParamInterface<WeakenedCase> {};

TEST_P(WeakenedTrigger, IsPutBackWhenTheFileIsOpenedAgain) {
  const std::string text_of =
      std::string("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = '") + GetParam().name + "'";
  const std::string before = query_text(raw(path), text_of);
  ASSERT_FALSE(before.empty());
  store.reset();
  const ToolRun weakened = sqlite3_tool(
      dir, path, std::string("DROP TRIGGER ") + GetParam().name + ";\n" + GetParam().weakened);
  ASSERT_TRUE(weakened.ok) << weakened.output;

  auto reopened = SqliteEventStore::open(path);
  ASSERT_TRUE(reopened.ok()) << store_error_text(reopened.error());
  // The reopen replaces the weakened trigger with the store's own text.
  EXPECT_EQ(query_text(raw(path), text_of), before);
  const ToolRun again = sqlite3_tool(dir, path, GetParam().refused);
  EXPECT_FALSE(again.ok) << again.output;
  EXPECT_NE(again.output.find("events は追記のみ"), std::string::npos) << again.output;
  // Ids, rowids and payloads all survive the statement that the restored trigger refuses.
  EXPECT_EQ(query_text(raw(path), "SELECT group_concat(id || ':' || rowid || payload, ' ') FROM events"),
            R"(e1:1{"pageNo":1} e2:2{"pageNo":1})");
}

// Each replacement keeps its name but never fires: `WHEN 0`, an update trigger limited to the
// writable `synced_at`, or an AFTER trigger with `WHEN 0`.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeakenedTrigger,
    ::testing::Values(
        WeakenedCase{"events_no_delete",
                     "CREATE TRIGGER events_no_delete BEFORE DELETE ON events WHEN 0 "
                     "BEGIN SELECT RAISE(ABORT, 'x'); END;",
                     "DELETE FROM events;"},
        WeakenedCase{"events_no_update",
                     "CREATE TRIGGER events_no_update BEFORE UPDATE OF synced_at ON events "
                     "BEGIN SELECT RAISE(ABORT, 'x'); END;",
                     "UPDATE events SET payload = '{}';"},
        WeakenedCase{"events_no_replace",
                     "CREATE TRIGGER events_no_replace BEFORE INSERT ON events WHEN 0 "
                     "BEGIN SELECT RAISE(ABORT, 'x'); END;",
                     "REPLACE INTO events " FORGED_COLUMNS "VALUES ('e1', 'w1', " FORGED_VALUES ";"},
        WeakenedCase{"events_no_reorder",
                     "CREATE TRIGGER events_no_reorder AFTER UPDATE ON events WHEN 0 "
                     "BEGIN SELECT RAISE(ABORT, 'x'); END;",
                     "UPDATE events SET rowid = rowid + 100;"}),
    morv::testing::CaseName());

// Triggers of other programs on the record's tables go at open; their own
// tables keep theirs.
TEST_F(OtherProgram, ForeignTriggersOnTheRecordAreRemovedAtOpen) {
  store.reset();
  // `Events` names the same table as `events`, because SQLite matches table names without regard
  // to case. The quoted name has an embedded quote and a space. `yy` sits on `sync_cursors`; only
  // `keep` is on a table that belongs to another program.
  const ToolRun planted = sqlite3_tool(
      dir, path,
      "CREATE TRIGGER zz BEFORE INSERT ON events BEGIN SELECT RAISE(IGNORE); END;\n"
      "CREATE TRIGGER \"odd \"\"name\" AFTER INSERT ON Events BEGIN SELECT 1; END;\n"
      "CREATE TRIGGER yy BEFORE INSERT ON sync_cursors BEGIN SELECT RAISE(IGNORE); END;\n"
      "CREATE TABLE notes (t TEXT);\n"
      "CREATE TRIGGER keep BEFORE INSERT ON notes BEGIN SELECT 1; END;");
  ASSERT_TRUE(planted.ok) << planted.output;

  auto reopened = SqliteEventStore::open(path);
  ASSERT_TRUE(reopened.ok()) << store_error_text(reopened.error());
  // Besides the store's own `events_no_` triggers, only `keep` is left after the open.
  EXPECT_EQ(query_text(raw(path),
                       "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                       "WHERE type = 'trigger' AND name NOT LIKE 'events_no_%' ORDER BY name)"),
            "keep");
  // The append succeeds, which shows the planted `RAISE(IGNORE)` trigger on events is gone.
  ASSERT_TRUE(reopened.value().append({event("e3")}).ok());
  EXPECT_EQ(query_text(raw(path), "SELECT count(*) FROM events"), "3");
}

// An intact file is opened without writing to its schema.
TEST_F(OtherProgram, AnIntactFileIsOpenedWithoutChangingItsSchema) {
  // `schema_version` is the cookie SQLite increments on each schema change, so an unchanged value
  // means the open wrote nothing to the schema.
  const std::string cookie = query_text(raw(path), "PRAGMA schema_version");
  store.reset();
  ASSERT_TRUE(SqliteEventStore::open(path).ok());
  EXPECT_EQ(query_text(raw(path), "PRAGMA schema_version"), cookie);
}

// Row ids below 1 are never the store's own; a row there would come before
// every stored event, and one put there by an older build cannot be replaced.
TEST_F(OtherProgram, NoRowIsReplacedOrPlacedBelowRowIdOne) {
  // Builds an INSERT with an explicit rowid; `FORGED_VALUES` closes the statement.
  const auto forged = [](const char* rowid, const char* id) {
    return std::string("INSERT INTO events (rowid, id, work_id, context, type, schema_version, at, actor_kind, "
                       "payload) VALUES (") +
           rowid + ", '" + id + "', 'w1', " FORGED_VALUES;
  };
  for (const char* rowid : {"0", "-1", "-7"}) {
    const ToolRun placed = sqlite3_tool(dir, path, forged(rowid, (std::string("low") + rowid).c_str()) + ";");
    EXPECT_FALSE(placed.ok) << rowid << ": " << placed.output;
    // A low-rowid insert is refused with the update message.
    EXPECT_NE(placed.output.find(store_texts::kNoUpdateMessage), std::string::npos) << placed.output;
  }
  // A file that already holds such rows, written before they were refused.
  const auto db = raw(path);
  // Without this trigger, the raw connection can write rows the way they were written before such
  // rowids were refused.
  ASSERT_TRUE(db.exec("DROP TRIGGER IF EXISTS events_no_low_rowid").ok());
  for (const char* rowid : {"0", "-1", "-7"}) {
    ASSERT_TRUE(db.exec((forged(rowid, (std::string("old") + rowid).c_str())).c_str()).ok());
  }
  // Records the rows, old low ones included, to compare after the REPLACE attempts.
  const std::string rows = query_text(db, "SELECT group_concat(id || ':' || rowid, ' ') FROM events");
  store.reset();
  // This open restores the dropped trigger.
  ASSERT_TRUE(SqliteEventStore::open(path).ok());
  for (const char* rowid : {"0", "-1", "-7"}) {
    // `substr(6)` drops the six letters of "INSERT", turning the statement into a REPLACE onto
    // each existing low row.
    const ToolRun replaced = sqlite3_tool(dir, path, "REPLACE" + forged(rowid, "new").substr(6) + ";");
    EXPECT_FALSE(replaced.ok) << rowid << ": " << replaced.output;
    EXPECT_NE(replaced.output.find(store_texts::kNoUpdateMessage), std::string::npos) << replaced.output;
  }
  // The old low rows are still there and unchanged.
  EXPECT_EQ(query_text(raw(path), "SELECT group_concat(id || ':' || rowid, ' ') FROM events"), rows);
}

// A payload nested deeper than the page may send is refused like any other
// row that cannot be read: the load says why, and the rest of the file is
// still read and written.
struct DepthCase {
  const char* name;
  std::size_t depth;  // arrays around `inner`
  const char* inner;
  bool loads;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class NestedRow : public OtherProgram, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(NestedRow, LoadsUpToTheLimitAndIsRefusedBeyondIt) {
  const std::size_t depth = GetParam().depth;
  // For example, a depth of 2 with inner "1" gives `[[1]]`.
  const std::string payload = std::string(depth, '[') + GetParam().inner + std::string(depth, ']');
  // The deep row goes into w1 as its third event; `other` goes into w2 to show that the other
  // works stay readable.
  const ToolRun planted = sqlite3_tool(
      dir, path,
      "INSERT INTO events " FORGED_COLUMNS "VALUES ('deep', 'w1', 'check', 'forged', 1, "
      "'2024-05-01T11:00:00.000Z', 'user', '" + payload + "');\n"
      "INSERT INTO events " FORGED_COLUMNS "VALUES ('other', 'w2', " FORGED_VALUES ";");
  ASSERT_TRUE(planted.ok) << planted.output;

  const auto loaded = store->load("w1");
  if (GetParam().loads) {
    ASSERT_TRUE(loaded.ok()) << store_error_text(loaded.error());
    ASSERT_EQ(loaded.value().size(), 3u);
    // The payload at the limit reads back as exactly the text that was stored.
    EXPECT_EQ(payload_text(loaded.value().back().payload), payload);
  } else {
    ASSERT_FALSE(loaded.ok());
    const auto* failure = std::get_if<StoreError::Failed>(&loaded.error().what);
    ASSERT_NE(failure, nullptr) << store_error_text(loaded.error());
    EXPECT_NE(failure->message.find("index: 9"), std::string::npos) << failure->message;
    // The refusal names the limit of 256.
    EXPECT_NE(failure->message.find("256"), std::string::npos) << failure->message;
  }
  // One unreadable row does not block the rest of the file: context load, work listing, other
  // works and appends all still succeed.
  EXPECT_EQ(store->load_context("w1", "x").ok(), true);
  const auto works = store->list_work_ids();
  ASSERT_TRUE(works.ok());
  EXPECT_EQ(works.value(), (std::vector<std::string>{"w1", "w2"}));
  ASSERT_TRUE(store->load("w2").ok());
  ASSERT_TRUE(store->append({event("e3")}).ok());
}

// An empty array at depth 256 counts the same as one holding a value. In `in_objects`, objects add
// to the depth as arrays do. Brackets inside a string do not count. 50,000 levels must be refused
// like 257.
INSTANTIATE_TEST_SUITE_P(Cases, NestedRow,
                         ::testing::Values(DepthCase{"at_the_limit", 256, "1", true},
                                           DepthCase{"empty_at_the_limit", 256, "", true},
                                           DepthCase{"one_beyond", 257, "1", false},
                                           DepthCase{"empty_one_beyond", 257, "", false},
                                           DepthCase{"in_objects", 200, "{\"a\":[{\"b\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]}", false},
                                           DepthCase{"brackets_in_a_text", 256, "\"[[[{{\"", true},
                                           DepthCase{"fifty_thousand", 50'000, "1", false}),
                         morv::testing::CaseName());

}  // namespace
}  // namespace morv
