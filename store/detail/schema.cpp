#include "store/detail/schema.hpp"

#include "store/texts.hpp"
#include "text/fill.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace morv::schema {
namespace {

// The store's whole schema in the order it is created. Each text is what SQLite
// keeps in sqlite_master: the statement without IF NOT EXISTS and its closing
// semicolon. The tables are compared with it on every open; their text has
// never changed, so a file whose table reads otherwise was rebuilt by another
// program.
struct Definition {
  const char* type;  // as sqlite_master names it
  const char* name;
  const char* text;
};

constexpr Definition kSchema[] = {
    {"table", "events",
     "CREATE TABLE events (\n"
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
     ")"},
    {"index", "events_work_at_idx", "CREATE INDEX events_work_at_idx ON events (work_id, at)"},
    {"index", "events_work_context_idx", "CREATE INDEX events_work_context_idx ON events (work_id, context)"},
    {"index", "events_actor_idx", "CREATE INDEX events_actor_idx ON events (work_id, actor_kind, actor_model)"},
    {"index", "events_unsynced_idx",
     "CREATE INDEX events_unsynced_idx ON events (synced_at) WHERE synced_at IS NULL"},
    {"table", "sync_cursors",
     "CREATE TABLE sync_cursors (\n"
     "  work_id TEXT PRIMARY KEY,\n"
     "  last_seq INTEGER NOT NULL\n"
     ")"},
    // The triggers make the file append-only for every program that opens it;
    // only synced_at may ever be updated. SQLite's REPLACE removes the old row
    // without firing delete triggers, so an insert over a stored id or row is
    // refused before it happens, and the row id (the storage order, which
    // breaks ties of `at`) never changes.
    {"trigger", "events_no_delete",
     "CREATE TRIGGER events_no_delete BEFORE DELETE ON events\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（削除できない）'); END"},
    {"trigger", "events_no_update",
     "CREATE TRIGGER events_no_update\n"
     "BEFORE UPDATE OF id, work_id, context, type, schema_version, at, causation_id, actor_kind, actor_model, payload ON events\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
    {"trigger", "events_no_replace",
     "CREATE TRIGGER events_no_replace BEFORE INSERT ON events\n"
     // NEW.rowid is -1 here unless the statement names a row id of its own.
     "WHEN EXISTS (SELECT 1 FROM events WHERE id = NEW.id)\n"
     "  OR (NEW.rowid > 0 AND EXISTS (SELECT 1 FROM events WHERE rowid = NEW.rowid))\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
    {"trigger", "events_no_reorder",
     "CREATE TRIGGER events_no_reorder BEFORE UPDATE ON events\n"
     "WHEN NEW.rowid IS NOT OLD.rowid\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
    // The store's rows start at 1. A row below would come first in storage
    // order, and since the rule above cannot tell a named row id -1 from none,
    // a replacement there is refused after the fact, with the whole statement.
    {"trigger", "events_no_low_rowid",
     "CREATE TRIGGER events_no_low_rowid AFTER INSERT ON events\n"
     "WHEN NEW.rowid < 1\n"
     "BEGIN SELECT RAISE(ABORT, 'events は追記のみ（外枠は書き換えられない）'); END"},
};

// Every statement carries IF NOT EXISTS: the script only adds what is missing.
std::string create_all() {
  std::string script;
  for (const Definition& definition : kSchema) {
    const std::string_view text = definition.text;
    // After "CREATE TABLE ", "CREATE INDEX " or "CREATE TRIGGER ".
    const std::size_t name_at = text.find(' ', std::string_view("CREATE ").size()) + 1;
    script += std::string(text.substr(0, name_at)) + "IF NOT EXISTS " + std::string(text.substr(name_at)) + ";\n";
  }
  return script;
}

// SQLite's names are the same whatever the case of their ASCII letters.
bool same_name(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// A table of the store's, or an index or trigger under one of the store's names.
bool takes_a_name_of_ours(std::string_view type, std::string_view name) {
  return std::any_of(std::begin(kSchema), std::end(kSchema), [&](const Definition& definition) {
    return same_name(name, definition.name) &&
           (type == definition.type || (type == "view" && std::string_view(definition.type) == "table"));
  });
}

bool is_record_table(std::string_view name) { return takes_a_name_of_ours("table", name); }

std::string identifier(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

StoreError failed(const sqlite::Error& error) { return StoreError::failed(error.message); }

StoreError newer(std::int64_t v) {
  return StoreError::failed(text::fill(store_texts::kNewer, {{"found", v}, {"supported", kVersion}}));
}

sqlite::Outcome<std::int64_t> user_version(const sqlite::Connection& db) {
  auto statement = sqlite::Statement::prepare(db, "PRAGMA user_version");
  if (!statement) return std::move(statement).error();
  auto row = statement.value().step();
  if (!row) return std::move(row).error();
  return row.value() ? statement.value().column_int64(0) : 0;
}

// What a file holds of the store's schema. A file that one of the store's
// tables does not match is refused; the other differences an open repairs.
struct Survey {
  std::int64_t version = 0;
  // The indexes and triggers of other programs on the record's tables, and
  // those under the store's names whose text differs: a unique index would
  // refuse the store's rows or let a REPLACE remove stored ones, a trigger
  // could drop them.
  std::vector<std::string> drops;
  std::size_t intact = 0;

  bool complete() const { return version == kVersion && drops.empty() && intact == std::size(kSchema); }
};

StoreResult<Survey> survey(const sqlite::Connection& db) {
  Survey found;
  const auto version = user_version(db);
  if (!version) return failed(version.error());
  found.version = version.value();
  if (found.version > kVersion) return newer(found.version);
  // Indexes SQLite makes for a table's own constraints have no text; the
  // table's text covers them.
  auto statement = sqlite::Statement::prepare(
      db, "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL");
  if (!statement) return failed(statement.error());
  sqlite::Statement& query = statement.value();
  while (true) {
    auto row = query.step();
    if (!row) return failed(row.error());
    if (!row.value()) return found;
    const std::string type(query.column_text(0));
    const std::string name(query.column_text(1));
    const std::string table(query.column_text(2));
    const std::string_view text = query.column_text(3);
    const auto own = std::find_if(std::begin(kSchema), std::end(kSchema), [&](const Definition& definition) {
      return definition.type == type && definition.name == name;
    });
    if (own != std::end(kSchema) && own->text == text) {
      ++found.intact;
    } else if (type == "table" || type == "view") {
      // The rows are another program's to keep: the store neither changes nor uses such a file.
      if (takes_a_name_of_ours(type, name)) {
        return StoreError::failed(text::fill(store_texts::kForeignTable, {{"table", name}}));
      }
    } else if (is_record_table(table) || takes_a_name_of_ours(type, name)) {
      found.drops.push_back(type == "index" ? "DROP INDEX IF EXISTS " + identifier(name)
                                            : "DROP TRIGGER IF EXISTS " + identifier(name));
    }
  }
}

}  // namespace

StoreResult<void> refuse_unusable(const sqlite::Connection& db) {
  auto found = survey(db);
  if (!found) return std::move(found).error();
  return {};
}

StoreResult<void> ensure(const sqlite::Connection& db) {
  const auto first = survey(db);
  if (!first) return first.error();
  if (first.value().complete()) return {};
  auto transaction = sqlite::Transaction::begin(db);
  if (!transaction) return failed(transaction.error());
  // Read again under the write lock: another program may have changed the file since.
  const auto found = survey(db);
  if (!found) return found.error();
  // Any version below 1 becomes 1: a file written by something else may hold a
  // negative one and no tables.
  std::string script;
  for (const std::string& drop : found.value().drops) script += drop + ";\n";
  script += create_all();
  if (found.value().version != kVersion) script += "PRAGMA user_version = " + std::to_string(kVersion) + ";\n";
  if (auto made = db.exec(script.c_str()); !made) return failed(made.error());
  if (auto committed = transaction.value().commit(); !committed) return failed(committed.error());
  return {};
}

}  // namespace morv::schema
