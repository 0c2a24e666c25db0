#include "store/detail/schema.hpp"

#include "store/texts.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace morv::schema {
namespace {

// Every statement carries IF NOT EXISTS: a script that stopped halfway is
// finished by the next run and changes nothing on a complete schema.
constexpr const char* kTables =
    "CREATE TABLE IF NOT EXISTS events (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  work_id TEXT NOT NULL,\n"
    "  context TEXT NOT NULL,\n"
    "  type TEXT NOT NULL,\n"
    "  schema_version INTEGER NOT NULL,\n"
    "  at TEXT NOT NULL,\n"
    "  causation_id TEXT,\n"
    "  actor_kind TEXT NOT NULL CHECK (actor_kind IN ('user', 'ai')),\n"
    "  actor_model TEXT,\n"
    "  payload TEXT NOT NULL,\n"
    "  synced_at TEXT,\n"
    "  CHECK ((actor_kind = 'ai') = (actor_model IS NOT NULL))\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS events_work_at_idx ON events (work_id, at);\n"
    "CREATE INDEX IF NOT EXISTS events_work_context_idx ON events (work_id, context);\n"
    "CREATE INDEX IF NOT EXISTS events_actor_idx ON events (work_id, actor_kind, actor_model);\n"
    "CREATE INDEX IF NOT EXISTS events_unsynced_idx ON events (synced_at) WHERE synced_at IS NULL;\n"
    "CREATE TABLE IF NOT EXISTS sync_cursors (\n"
    "  work_id TEXT PRIMARY KEY,\n"
    "  last_seq INTEGER NOT NULL\n"
    ");\n";

// The triggers make the file append-only for every program that opens it; only
// synced_at may ever be updated. SQLite's REPLACE removes the old row without
// firing delete triggers, so an insert over a stored id or row is refused before
// it happens, and the row id (the storage order, which breaks ties of `at`)
// never changes. Each text is what SQLite keeps in sqlite_master: the statement
// without IF NOT EXISTS and its closing semicolon.
struct Trigger {
  const char* name;
  const char* text;
};

constexpr Trigger kTriggers[] = {
    {"events_no_delete",
     "CREATE TRIGGER events_no_delete BEFORE DELETE ON events\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（削除できない）'); END"},
    {"events_no_update",
     "CREATE TRIGGER events_no_update\n"
     "BEFORE UPDATE OF id, work_id, context, type, schema_version, at, causation_id, actor_kind, actor_model, payload ON events\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
    {"events_no_replace",
     "CREATE TRIGGER events_no_replace BEFORE INSERT ON events\n"
     // NEW.rowid is -1 here unless the statement names a row id of its own.
     "WHEN EXISTS (SELECT 1 FROM events WHERE id = NEW.id)\n"
     "  OR (NEW.rowid > 0 AND EXISTS (SELECT 1 FROM events WHERE rowid = NEW.rowid))\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
    {"events_no_reorder",
     "CREATE TRIGGER events_no_reorder BEFORE UPDATE ON events\n"
     "WHEN NEW.rowid IS NOT OLD.rowid\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
    // The store's rows start at 1. A row below would come first in storage
    // order, and since the rule above cannot tell a named row id -1 from none,
    // a replacement there is refused after the fact, with the whole statement.
    {"events_no_low_rowid",
     "CREATE TRIGGER events_no_low_rowid AFTER INSERT ON events\n"
     "WHEN NEW.rowid < 1\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
};

constexpr std::string_view kCreate = "CREATE TRIGGER ";

// The statement that creates the trigger when it is missing.
std::string create_statement(const Trigger& trigger) {
  const std::string_view text = trigger.text;
  return std::string(kCreate) + "IF NOT EXISTS " + std::string(text.substr(kCreate.size())) + ";\n";
}

std::string create_all() {
  std::string script;
  for (const Trigger& trigger : kTriggers) script += create_statement(trigger);
  return script;
}

std::string identifier(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

StoreError failed(const sqlite::Error& error) { return StoreError::failed(error.message); }

sqlite::Outcome<std::int64_t> user_version(const sqlite::Connection& db) {
  auto statement = sqlite::Statement::prepare(db, "PRAGMA user_version");
  if (!statement) return std::move(statement).error();
  auto row = statement.value().step();
  if (!row) return std::move(row).error();
  return row.value() ? statement.value().column_int64(0) : 0;
}

// Another program may have dropped, replaced or added a trigger on the
// record's tables. Every open puts the store's own back by their exact text and
// removes the others; an intact file is not written to.
StoreResult<void> restore_triggers(const sqlite::Connection& db) {
  auto statement = sqlite::Statement::prepare(
      db,
      "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
      "AND (lower(tbl_name) IN ('events', 'sync_cursors') OR lower(name) IN ('events_no_delete', "
      "'events_no_update', 'events_no_replace', 'events_no_reorder', 'events_no_low_rowid'))");
  if (!statement) return failed(statement.error());
  std::vector<std::string> wrong;
  std::size_t intact = 0;
  while (true) {
    auto row = statement.value().step();
    if (!row) return failed(row.error());
    if (!row.value()) break;
    const std::string_view name = statement.value().column_text(0);
    const std::string_view text = statement.value().column_text(1);
    const auto own = std::find_if(std::begin(kTriggers), std::end(kTriggers),
                                  [&](const Trigger& trigger) { return trigger.name == name; });
    if (own != std::end(kTriggers) && own->text == text) {
      ++intact;
    } else {
      wrong.emplace_back(name);
    }
  }
  if (wrong.empty() && intact == std::size(kTriggers)) return {};
  std::string script = "BEGIN IMMEDIATE;\n";
  for (const std::string& name : wrong) script += "DROP TRIGGER IF EXISTS " + identifier(name) + ";\n";
  script += create_all() + "COMMIT;\n";
  if (auto made = db.exec(script.c_str()); !made) {
    if (db.in_transaction()) (void)db.exec("ROLLBACK");
    return failed(made.error());
  }
  return {};
}

StoreError newer(std::int64_t v) {
  return StoreError::failed(texts::kNewerBefore + std::to_string(v) + texts::kNewerMiddle +
                            std::to_string(kVersion) + texts::kNewerAfter);
}

}  // namespace

StoreResult<void> refuse_newer(const sqlite::Connection& db) {
  const auto version = user_version(db);
  if (!version) return failed(version.error());
  if (version.value() > kVersion) return newer(version.value());
  return {};
}

StoreResult<void> ensure(const sqlite::Connection& db) {
  const auto version = user_version(db);
  if (!version) return failed(version.error());
  const std::int64_t v = version.value();
  if (v > kVersion) return newer(v);
  if (v == kVersion) return restore_triggers(db);
  // Below 1, negative included: a database written by something else may hold a
  // negative version and no tables, so the script runs for every v < 1.
  if (auto made = db.exec(kTables); !made) return failed(made.error());
  if (auto made = db.exec(create_all().c_str()); !made) return failed(made.error());
  if (auto set = db.exec("PRAGMA user_version = 1"); !set) return failed(set.error());
  return {};
}

}  // namespace morv::schema
