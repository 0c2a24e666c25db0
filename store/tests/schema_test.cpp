/*
 * Opens `SqliteEventStore` on fresh or prepared files in a `TempDir` and inspects the result
 * through a separate raw connection. It checks the set of schema objects, `user_version`, the
 * journal mode, exact trigger texts, which changes to stored rows are refused, and descriptor
 * flags. Tests that need a particular starting file prepare it first through `raw` or an earlier
 * open, then open again and look at what that open did.
 */
#include "store/sqlite_event_store.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace morv {
namespace {

using testing::event;
using testing::query_text;
using testing::raw;
using testing::TempDir;

std::string schema_names(const sqlite::Connection& db) {
  return query_text(db,
                    "SELECT group_concat(type || ':' || name, ' ') FROM "
                    "(SELECT type, name FROM sqlite_master ORDER BY type, name)");
}

// Six indexes (two of them SQLite's automatic indexes for uniqueness constraints), two tables and
// five triggers.
constexpr const char* kFullSchema =
    "index:events_actor_idx index:events_unsynced_idx index:events_work_at_idx "
    "index:events_work_context_idx index:sqlite_autoindex_events_1 "
    "index:sqlite_autoindex_sync_cursors_1 table:events table:sync_cursors "
    "trigger:events_no_delete trigger:events_no_low_rowid trigger:events_no_reorder "
    "trigger:events_no_replace trigger:events_no_update";

TEST(Schema, ANewFileGetsTheSchemaVersionOneAndWal) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  ASSERT_TRUE(SqliteEventStore::open(path).ok());
  const auto db = raw(path);
  EXPECT_EQ(schema_names(db), kFullSchema);
  EXPECT_EQ(query_text(db, "PRAGMA user_version"), "1");
  EXPECT_EQ(query_text(db, "PRAGMA journal_mode"), "wal");
  // Opening again finds version 1 and runs nothing.
  ASSERT_TRUE(SqliteEventStore::open(path).ok());
  // The second open left the schema exactly as it was.
  EXPECT_EQ(schema_names(db), kFullSchema);
}

// Files written by earlier builds hold these two texts; they never change.
TEST(Schema, TheFirstTwoTriggersKeepTheirExactTexts) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  ASSERT_TRUE(SqliteEventStore::open(path).ok());
  const auto db = raw(path);
  const auto text_of = [&](const char* name) {
    return query_text(db, std::string("SELECT sql FROM sqlite_master WHERE name = '") + name + "'");
  };
  // The trigger texts are compared byte for byte, including the newlines and the messages.
  EXPECT_EQ(text_of("events_no_delete"),
            "CREATE TRIGGER events_no_delete BEFORE DELETE ON events\n"
            "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（削除できない）'); END");
  EXPECT_EQ(text_of("events_no_update"),
            "CREATE TRIGGER events_no_update\n"
            "BEFORE UPDATE OF id, work_id, context, type, schema_version, at, causation_id, actor_kind, "
            "actor_model, payload ON events\n"
            "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END");
}

struct VersionCase {
  const char* name;
  int version;
  // Chooses whether the store creates the schema before `user_version` is overwritten.
  bool with_tables;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class OlderVersions : public ::testing::TestWithParam<VersionCase> {};

// Zero with the tables in place (a start that stopped before the version was
// set) and negative versions without any table both end with the full schema.
TEST_P(OlderVersions, AreGivenTheSchemaAndVersionOne) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  {
    // This raw connection lives only in this block, so it is closed before the open under test.
    const auto db = raw(path);
    if (GetParam().with_tables) {
      ASSERT_TRUE(SqliteEventStore::open(path).ok());
    }
    // Overwrites the version 1 that the store's open wrote, or sets a version on a file that has
    // no tables.
    ASSERT_TRUE(db.exec(("PRAGMA user_version = " + std::to_string(GetParam().version)).c_str()));
  }
  auto store = SqliteEventStore::open(path);
  ASSERT_TRUE(store.ok()) << store_error_text(store.error());
  const auto db = raw(path);
  EXPECT_EQ(schema_names(db), kFullSchema);
  EXPECT_EQ(query_text(db, "PRAGMA user_version"), "1");
  // An append succeeds, so the repaired file is usable and not just shaped right.
  EXPECT_TRUE(store.value().append({event("e1")}).ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, OlderVersions,
                         ::testing::Values(VersionCase{"zero_with_tables", 0, true},
                                           VersionCase{"minus_one", -1, false},
                                           VersionCase{"minus_seven_with_tables", -7, true}),
                         morv::testing::CaseName());

TEST(Schema, ANewerVersionIsRefusedAndLeftUntouched) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  // The file holds no tables, only the header version 2.
  ASSERT_TRUE(raw(path).exec("PRAGMA user_version = 2"));
  const auto bytes_of = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes_of();
  const auto store = SqliteEventStore::open(path);
  ASSERT_FALSE(store.ok());
  // Not even the journal mode in the header changes for a newer program's file.
  EXPECT_EQ(bytes_of(), before);
  EXPECT_EQ(store_error_text(store.error()),
            text::fill(store_texts::kNewer, {{"found", 2}, {"supported", 1}}));
  EXPECT_NE(store_error_text(store.error()).find("user_version=2 > 1"), std::string::npos);
  const auto db = raw(path);
  EXPECT_EQ(schema_names(db), "");
  EXPECT_EQ(query_text(db, "PRAGMA user_version"), "2");
}

TEST(Schema, AFileThatIsNotADatabaseFailsWithSqlitesMessage) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  // 4096 bytes without a valid SQLite header; SQLite's own error text comes through unchanged.
  std::ofstream(path) << std::string(4096, 'x');
  const auto store = SqliteEventStore::open(path);
  ASSERT_FALSE(store.ok());
  EXPECT_EQ(store_error_text(store.error()), "file is not a database");
}

struct ChangeCase {
  const char* name;
  const char* sql;
  const char* refusal;  // nullptr: the change passes
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class AppendOnly : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(AppendOnly, TriggersRefuseChangesToStoredEvents) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  auto store = SqliteEventStore::open(path);
  ASSERT_TRUE(store.ok());
  // One stored event, e1, to be the target of the raw statement.
  ASSERT_TRUE(store.value().append({event("e1")}).ok());
  const auto db = raw(path);
  const auto changed = db.exec(GetParam().sql);
  if (GetParam().refusal == nullptr) {
    EXPECT_TRUE(changed.ok()) << changed.error().message;
  } else {
    ASSERT_FALSE(changed.ok());
    EXPECT_EQ(changed.error().message, GetParam().refusal);
    // After a refusal, e1 still loads unchanged from work w1.
    EXPECT_EQ(store.value().load("w1").value(), std::vector{event("e1")});
  }
}

// Refusal depends on which columns are named, not on whether values change: `at = at` is refused.
// `synced_at` is the one column that can be written, and only when it is set alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendOnly,
    ::testing::Values(
        ChangeCase{"update_payload", "UPDATE events SET payload = '{}'", store_texts::kNoUpdateMessage},
        ChangeCase{"update_to_same_value", "UPDATE events SET at = at", store_texts::kNoUpdateMessage},
        ChangeCase{"update_with_synced_at", "UPDATE events SET synced_at = 'x', context = 'y'",
                   store_texts::kNoUpdateMessage},
        ChangeCase{"delete", "DELETE FROM events", store_texts::kNoDeleteMessage},
        ChangeCase{"update_synced_at_alone", "UPDATE events SET synced_at = '2024-05-02T00:00:00Z'",
                   nullptr}),
    morv::testing::CaseName());

// SQLite opens its files with O_CLOEXEC on Linux, so agent child processes never
// inherit the database; checked here rather than assumed.
TEST(Schema, DatabaseFilesAreClosedOnExec) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  auto store = SqliteEventStore::open(path);
  ASSERT_TRUE(store.ok());
  ASSERT_TRUE(store.value().append({event("e1")}).ok());
  int seen = 0;
  // Walks `/proc/self/fd`, which is Linux only, and reads each link to find the descriptors that
  // point at this database.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    // A prefix test: `rfind` from position 0 also matches the `-wal` and `-shm` files next to the
    // database.
    if (error || target.string().rfind(path, 0) != 0) continue;
    const int fd = std::stoi(entry.path().filename().string());
    // `FD_CLOEXEC` set means the descriptor is closed in any program started by exec.
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
    ++seen;
  }
  EXPECT_GE(seen, 3);  // the database, its -wal and its -shm
}

}  // namespace
}  // namespace morv
