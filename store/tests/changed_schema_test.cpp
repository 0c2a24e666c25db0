// Files whose schema another program changed, planted with the `sqlite3` tool:
// what an open repairs, what it refuses untouched, and appends that never
// answer success for rows the file did not keep.
#include "store/sqlite_event_store.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"
#include "testing/files.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

using testing::event;
using testing::query_text;
using testing::raw;
using testing::read_file;
using testing::sqlite3_tool;
using testing::TempDir;
using testing::ToolRun;

constexpr const char* kWeakenedNoDelete =
    "DROP TRIGGER events_no_delete;\n"
    "CREATE TRIGGER events_no_delete BEFORE DELETE ON events WHEN 0 BEGIN SELECT RAISE(ABORT, 'x'); END;\n";

constexpr const char* kDeletingTrigger =
    "CREATE TRIGGER zz AFTER INSERT ON events BEGIN DELETE FROM events WHERE rowid = NEW.rowid; END;\n";

// Another program copies the record into a table of its own making: the
// store's columns, `payload` of the given type, and `extra` constraints.
std::string rebuilt_events(const std::string& payload_type, const std::string& extra) {
  return "CREATE TABLE kept AS SELECT * FROM events;\n"
         "DROP TABLE events;\n"
         "CREATE TABLE events (id TEXT PRIMARY KEY, work_id TEXT NOT NULL, context TEXT NOT NULL, "
         "type TEXT NOT NULL, schema_version INTEGER NOT NULL, at TEXT NOT NULL, causation_id TEXT, "
         "actor_kind TEXT NOT NULL CHECK (actor_kind IN ('user', 'ai')), actor_model TEXT, payload " +
         payload_type + " NOT NULL, synced_at TEXT, CHECK ((actor_kind = 'ai') = (actor_model IS NOT NULL))" +
         extra + ");\n"
         "INSERT INTO events SELECT * FROM kept;\n"
         "DROP TABLE kept;\n";
}

const std::string kOnConflictReplace = rebuilt_events("TEXT", ", UNIQUE (work_id, context) ON CONFLICT REPLACE");

// The record's tables, indexes and triggers as SQLite keeps them.
std::string record_schema(const std::string& path) {
  return query_text(raw(path),
                    "SELECT group_concat(type || ' ' || name || ' ' || ifnull(sql, ''), char(10)) FROM "
                    "(SELECT * FROM sqlite_master WHERE lower(tbl_name) IN ('events', 'sync_cursors') "
                    "ORDER BY type, name)");
}

std::vector<EventRecord> batch_of(std::size_t n) {
  std::vector<EventRecord> batch;
  for (std::size_t i = 1; i <= n; ++i) batch.push_back(event("a" + std::to_string(i)));
  return batch;
}

class ChangedSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = SqliteEventStore::open(path);
    ASSERT_TRUE(opened.ok()) << store_error_text(opened.error());
    store.emplace(std::move(opened).value());
    ASSERT_TRUE(store->append({event("e1"), event("e2", "w2")}).ok());
  }

  // The stored rows as the tool reads them, in storage order.
  std::string rows() {
    return query_text(raw(path),
                      "SELECT group_concat(id || ':' || work_id, ' ') FROM (SELECT * FROM events ORDER BY rowid)");
  }

  TempDir dir;
  std::string path = dir.file("events.sqlite3");
  std::optional<SqliteEventStore> store;
};

struct RepairCase {
  const char* name;
  std::string script;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairedAtOpen : public ChangedSchema, public ::testing::WithParamInterface<RepairCase> {};

// The open gives the file back the store's exact schema and version, so every
// acknowledged append stays and the file refuses deletes again.
TEST_P(RepairedAtOpen, KeepsEveryAcknowledgedAppend) {
  store.reset();
  const ToolRun planted = sqlite3_tool(dir, path, GetParam().script);
  ASSERT_TRUE(planted.ok) << planted.output;

  auto reopened = SqliteEventStore::open(path);
  ASSERT_TRUE(reopened.ok()) << store_error_text(reopened.error());
  EXPECT_EQ(query_text(raw(path), "PRAGMA user_version"), "1");
  const std::string fresh = dir.file("fresh.sqlite3");
  ASSERT_TRUE(SqliteEventStore::open(fresh).ok());
  EXPECT_EQ(record_schema(path), record_schema(fresh));
  // One work and one context, one batch each: the case where rows went missing.
  for (const EventRecord& e : batch_of(5)) {
    const auto appended = reopened.value().append({e});
    ASSERT_TRUE(appended.ok()) << e.id << ": " << store_error_text(appended.error());
  }
  EXPECT_EQ(rows(), "e1:w1 e2:w2 a1:w1 a2:w1 a3:w1 a4:w1 a5:w1");
  const ToolRun deleted = sqlite3_tool(dir, path, "DELETE FROM events;");
  EXPECT_FALSE(deleted.ok);
  EXPECT_NE(deleted.output.find(store_texts::kNoDeleteMessage), std::string::npos) << deleted.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairedAtOpen,
    ::testing::Values(
        RepairCase{"sound_file", ""},
        RepairCase{"version_zero_with_a_weakened_and_a_deleting_trigger",
                   std::string("PRAGMA user_version = 0;\n") + kWeakenedNoDelete + kDeletingTrigger},
        RepairCase{"deleting_trigger_at_the_current_version", std::string(kWeakenedNoDelete) + kDeletingTrigger},
        RepairCase{"own_index_made_unique",
                   "DROP INDEX events_work_context_idx;\n"
                   "CREATE UNIQUE INDEX events_work_context_idx ON events (work_id, context);"},
        RepairCase{"foreign_unique_index", "CREATE UNIQUE INDEX zz ON events (work_id, context);"},
        RepairCase{"missing_index_and_table", "DROP INDEX events_actor_idx;\nDROP TABLE sync_cursors;"}),
    morv::testing::CaseName());

struct RefusalCase {
  const char* name;
  std::string script;
  const char* table;  // the table the refusal names
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedAtOpen : public ChangedSchema, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedAtOpen, NamesTheTableAndWritesNothing) {
  store.reset();
  const ToolRun planted = sqlite3_tool(dir, path, GetParam().script);
  ASSERT_TRUE(planted.ok) << planted.output;
  const std::string stored = rows();
  const std::string bytes = read_file(path);

  const auto reopened = SqliteEventStore::open(path);
  ASSERT_FALSE(reopened.ok());
  EXPECT_EQ(store_error_text(reopened.error()),
            text::fill(store_texts::kForeignTable, {{"table", GetParam().table}}));
  EXPECT_TRUE(read_file(path) == bytes) << "the file changed";
  EXPECT_EQ(rows(), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAtOpen,
    ::testing::Values(
        RefusalCase{"unique_on_conflict_replace", kOnConflictReplace, "events"},
        RefusalCase{"unique_on_conflict_replace_at_version_zero", "PRAGMA user_version = 0;\n" + kOnConflictReplace,
                    "events"},
        RefusalCase{"payload_integer", rebuilt_events("INTEGER", ""), "events"},
        RefusalCase{"column_added", "ALTER TABLE events ADD COLUMN note TEXT;", "events"},
        RefusalCase{"sync_cursors_rebuilt",
                    "DROP TABLE sync_cursors;\n"
                    "CREATE TABLE sync_cursors (work_id TEXT PRIMARY KEY ON CONFLICT REPLACE, last_seq INTEGER);",
                    "sync_cursors"}),
    morv::testing::CaseName());

// A file of another program's that has a table of the record's name is not
// the store's, even at version 0: not even its journal mode changes.
TEST(ForeignFile, IsRefusedUntouched) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  const ToolRun made = sqlite3_tool(
      dir, path, "CREATE TABLE events (id TEXT PRIMARY KEY, payload TEXT);\nINSERT INTO events VALUES ('x', '{}');");
  ASSERT_TRUE(made.ok) << made.output;
  const std::string bytes = read_file(path);

  const auto opened = SqliteEventStore::open(path);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(store_error_text(opened.error()),
            text::fill(store_texts::kForeignTable, {{"table", "events"}}));
  EXPECT_TRUE(read_file(path) == bytes) << "the file changed";
  EXPECT_EQ(query_text(raw(path), "PRAGMA journal_mode"), "delete");
}

struct UnkeptCase {
  const char* name;
  std::string script;  // run while the store holds the file open
  std::size_t batch;
  std::size_t kept;
};

void PrintTo(const UnkeptCase& c, std::ostream* os) { *os << c.name; }

class UnkeptRows : public ChangedSchema, public ::testing::WithParamInterface<UnkeptCase> {};

// Each insert stores its row, so only a look after the batch sees that a
// trigger or a conflict clause took rows away again.
TEST_P(UnkeptRows, FailTheWholeBatch) {
  const ToolRun planted = sqlite3_tool(dir, path, GetParam().script);
  ASSERT_TRUE(planted.ok) << planted.output;
  const std::string stored = rows();

  const auto appended = store->append(batch_of(GetParam().batch));
  ASSERT_FALSE(appended.ok());
  const auto* failure = std::get_if<StoreError::Failed>(&appended.error().what);
  ASSERT_NE(failure, nullptr) << store_error_text(appended.error());
  EXPECT_EQ(failure->message,
            text::fill(store_texts::kNotKept, {{"batch", GetParam().batch}, {"kept", GetParam().kept}}));
  EXPECT_EQ(rows(), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnkeptRows,
    ::testing::Values(
        UnkeptCase{"deleting_trigger", std::string(kWeakenedNoDelete) + kDeletingTrigger, 1, 0},
        UnkeptCase{"deleting_trigger_on_the_last_of_a_batch",
                   std::string(kWeakenedNoDelete) +
                       "CREATE TRIGGER zz AFTER INSERT ON events WHEN NEW.id = 'a3' "
                       "BEGIN DELETE FROM events WHERE rowid = NEW.rowid; END;",
                   3, 2},
        UnkeptCase{"unique_on_conflict_replace", kOnConflictReplace, 5, 1}),
    morv::testing::CaseName());

}  // namespace
}  // namespace morv
