/*
 * Implements the SQLite event store. `open` sets a busy timeout, refuses a file the store cannot
 * use, switches to WAL and hands over to `init`, which checks the schema and wraps the connection
 * in a `State` that also owns the lock. Every operation runs its body through `State::locked`, so
 * the one connection serves one caller at a time. `append` checks the batch and then, inside one
 * transaction, looks for stored ids, inserts each row and reads the ids back before it commits.
 * Reads join `kSelectEvents` with a WHERE clause, bind it through a small lambda and map each row
 * with `event_from_row`, either into a list or into a caller's sink.
 */
#include "store/sqlite_event_store.hpp"

#include "store/detail/event_row.hpp"
#include "store/detail/marked_mutex.hpp"
#include "store/detail/schema.hpp"
#include "store/detail/sqlite.hpp"
#include "store/detail/validation.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

namespace morv {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// This text ends without a clause, so the load functions append `kByWork` or `kByWorkAndContext`
// to it.
constexpr const char* kSelectEvents =
    "SELECT id, work_id, context, type, schema_version, at, causation_id,\n"
    "       actor_kind, actor_model, payload\n"
    "  FROM events";

// The numbered parameters match the indexes bound in `insert`. ?8 takes the actor kind as "ai" or
// "user", and ?9 takes the model or NULL.
constexpr const char* kInsertEvent =
    "INSERT INTO events\n"
    "  (id, work_id, context, type, schema_version, at, causation_id, actor_kind, actor_model, payload)\n"
    "  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

// Only the sqlite error's message is kept. Its code does not reach the StoreError.
StoreError failed(const sqlite::Error& error) { return StoreError::failed(error.message); }

// Builds one placeholder per id. For example, n = 3 gives "SELECT id FROM events WHERE id IN (?,
// ?, ?)". The placeholders are numbered 1..n implicitly, which matches `bind_text(i + 1)` in
// `stored_ids`. `append` returns before this is reached with an empty batch.
std::string existence_sql(std::size_t n) {
  std::string sql = "SELECT id FROM events WHERE id IN (";
  for (std::size_t i = 0; i < n; ++i) sql += i == 0 ? "?" : ", ?";
  sql += ")";
  return sql;
}

// The ids of the batch that the database already holds, in the order it returns them.
sqlite::Outcome<std::vector<std::string>> stored_ids(const sqlite::Connection& db,
                                                     const std::vector<EventRecord>& batch) {
  auto statement = sqlite::Statement::prepare(db, existence_sql(batch.size()));
  if (!statement) return std::move(statement).error();
  sqlite::Statement& query = statement.value();
  for (std::size_t i = 0; i < batch.size(); ++i) {
    // SQLite parameters start at 1, so batch element i is bound to parameter i + 1.
    if (auto bound = query.bind_text(static_cast<int>(i + 1), batch[i].id); !bound) {
      return std::move(bound).error();
    }
  }
  std::vector<std::string> ids;
  while (true) {
    auto row = query.step();
    if (!row) return std::move(row).error();
    // A false step means no row is left. The ids gathered so far are returned, and the list is
    // empty when the database holds none of the batch.
    if (!row.value()) return ids;
    ids.emplace_back(query.column_text(0));
  }
}

// The statement is prepared anew for each event. The payload text is built before binding so that
// it outlives the bind.
sqlite::Outcome<void> insert(const sqlite::Connection& db, const EventRecord& event) {
  auto statement = sqlite::Statement::prepare(db, kInsertEvent);
  if (!statement) return std::move(statement).error();
  sqlite::Statement& query = statement.value();
  const std::string payload = payload_text(event.payload);
  // All ten binds run while the array is built, in element order, before any outcome is examined.
  // The loop below then reports the earliest bind that failed.
  sqlite::Outcome<void> steps[] = {
      query.bind_text(1, event.id),
      query.bind_text(2, event.work_id),
      query.bind_text(3, event.context),
      query.bind_text(4, event.type),
      query.bind_int64(5, event.schema_version),
      query.bind_text(6, event.at),
      event.causation_id ? query.bind_text(7, *event.causation_id) : query.bind_null(7),
      query.bind_text(8, event.actor.is_ai() ? "ai" : "user"),
      event.actor.is_ai() ? query.bind_text(9, event.actor.model()) : query.bind_null(9),
      query.bind_text(10, payload),
  };
  for (auto& step : steps) {
    if (!step) return std::move(step).error();
  }
  auto done = query.step();
  if (!done) return std::move(done).error();
  // A trigger of another program may skip the row (RAISE(IGNORE)) while the
  // statement still succeeds.
  if (const int changed = sqlite3_changes(db.get()); changed != 1) {
    // Any count other than 1 becomes an SQLITE_ERROR whose text carries the count. For example, a
    // row skipped by a trigger gives 0. `append` then adds the event's id to that text.
    return sqlite::Error{SQLITE_ERROR, text::fill(store_texts::kInsertChanged, {{"count", changed}})};
  }
  return {};
}

}  // namespace

// Held through a unique_ptr, so moving a SqliteEventStore moves only the pointer, and the
// connection and lock stay at one address.
struct SqliteEventStore::State {
  explicit State(sqlite::Connection connection) : db(std::move(connection)) {}

  sqlite::Connection db;
  MarkedMutex lock;

  template <class Body>
  auto locked(Body&& body) {
    // `lock.run` receives the body and a callable that builds a Failed error with the
    // `kMarkedLock` text.
    return lock.run(std::forward<Body>(body),
                    [] { return StoreError::failed(store_texts::kMarkedLock); });
  }

  // Runs a selection and maps every row; the first failure fails the whole list.
  // `count_sql`, when given, counts the rows first so the list is allocated once
  // (a hint only: another program may append in between).
  template <class T, class Bind, class Map>
  StoreResult<std::vector<T>> select(const std::string& sql, const char* count_sql, Bind&& bind,
                                     Map&& map) {
    return locked([&]() -> StoreResult<std::vector<T>> {
      std::vector<T> rows;
      // `list_work_ids` passes nullptr here, which skips the count query entirely.
      if (count_sql != nullptr) {
        auto counted = count(count_sql, bind);
        // A failed count fails the whole select before any row is read.
        if (!counted) return failed(counted.error());
        // This sets capacity only. More rows than counted make the vector grow; fewer leave spare
        // capacity.
        rows.reserve(counted.value());
      }
      // The same `bind` serves both the count and the row query, so both see the same parameters.
      auto done = each(sql, bind, map, [&](T&& row) { rows.push_back(std::move(row)); });
      // Rows gathered before the failure are dropped; the caller receives only the error.
      if (!done) return std::move(done).error();
      return rows;
    });
  }

  // Hands every mapped row to `take` in turn, holding the lock throughout.
  template <class Bind, class Map, class Take>
  StoreResult<void> select_each(const std::string& sql, Bind&& bind, Map&& map, Take&& take) {
    // Nothing is gathered here. `take` runs for each row while the lock is held, so a slow `take`
    // delays every other call on this store.
    return locked([&]() -> StoreResult<void> { return each(sql, bind, map, take); });
  }

  // The first row that cannot be read ends it, after `take` had the ones before.
  template <class Bind, class Map, class Take>
  StoreResult<void> each(const std::string& sql, Bind& bind, Map& map, Take&& take) {
    auto statement = sqlite::Statement::prepare(db, sql);
    if (!statement) return failed(statement.error());
    sqlite::Statement& query = statement.value();
    if (auto bound = bind(query); !bound) return failed(bound.error());
    while (true) {
      auto row = query.step();
      if (!row) return failed(row.error());
      // A false step means the table has no more rows: success, with every row already handed to
      // `take`.
      if (!row.value()) return {};
      auto item = map(query);
      // A row that cannot be mapped becomes Failed with the map's message. Rows already given to
      // `take` stay with the caller.
      if (!item) return StoreError::failed(std::move(item).error().message);
      take(std::move(item).value());
    }
  }

  template <class Bind>
  sqlite::Outcome<std::size_t> count(const char* sql, Bind& bind) {
    auto statement = sqlite::Statement::prepare(db, sql);
    if (!statement) return std::move(statement).error();
    if (auto bound = bind(statement.value()); !bound) return std::move(bound).error();
    auto row = statement.value().step();
    if (!row) return std::move(row).error();
    // Only column 0 of the first row is read. A count(*) query yields one row, so, for example, 42
    // matching events give 42; no row at all gives 0.
    return row.value() ? static_cast<std::size_t>(statement.value().column_int64(0)) : 0;
  }
};

SqliteEventStore::SqliteEventStore(std::unique_ptr<State> state) : state_(std::move(state)) {}
// These are defaulted here, where State is a complete type, because destroying a
// `unique_ptr<State>` needs State's full definition.
SqliteEventStore::SqliteEventStore(SqliteEventStore&&) noexcept = default;
SqliteEventStore& SqliteEventStore::operator=(SqliteEventStore&&) noexcept = default;
SqliteEventStore::~SqliteEventStore() = default;

StoreResult<SqliteEventStore> SqliteEventStore::open(const std::string& path) {
  auto connection = sqlite::Connection::open(path);
  if (!connection) return failed(connection.error());
  sqlite::Connection& db = connection.value();
  // The timeout is set first so that the statements that follow in `open` wait for locks held by
  // other connections rather than failing at once.
  if (const int rc = sqlite3_busy_timeout(db.get(), kBusyTimeoutMs); rc != SQLITE_OK) {
    return failed(db.last_error());
  }
  // A file the store cannot use is refused before WAL rewrites its header.
  if (auto refused = schema::refuse_unusable(db); !refused) return std::move(refused).error();
  // The answered journal mode is not examined; only a failing statement counts.
  if (auto wal = db.exec("PRAGMA journal_mode = WAL"); !wal) return failed(wal.error());
  // The connection moves into `init`. The store exists only once `schema::ensure` has succeeded
  // there.
  return init(std::move(connection).value());
}

StoreResult<SqliteEventStore> SqliteEventStore::init(sqlite::Connection connection) {
  // Over an unchecked file, no State is ever built, because the schema check comes first.
  if (auto ready = schema::ensure(connection); !ready) return std::move(ready).error();
  return SqliteEventStore(std::make_unique<State>(std::move(connection)));
}

StoreResult<void> SqliteEventStore::append(const std::vector<EventRecord>& batch) {
  // An empty batch succeeds without taking the lock or touching the file.
  if (batch.empty()) return {};
  if (auto problems = batch_problems(batch); !problems.empty()) {
    // `batch_problems` runs before the lock and the transaction. Any problem returns all of them
    // as Broken, and nothing is written.
    return StoreError{StoreError::Broken{std::move(problems)}};
  }
  return state_->locked([&]() -> StoreResult<void> {
    const sqlite::Connection& db = state_->db;
    // Rolled back on every path that leaves before the commit.
    auto transaction = sqlite::Transaction::begin(db);
    if (!transaction) return failed(transaction.error());
    auto stored = stored_ids(db, batch);
    if (!stored) return failed(stored.error());
    // Any id already stored makes the whole batch a Duplicate that carries those ids. Returning
    // here ends the transaction uncommitted.
    if (!stored.value().empty()) return StoreError{StoreError::Duplicate{std::move(stored).value()}};
    for (const EventRecord& event : batch) {
      if (auto inserted = insert(db, event); !inserted) {
        // The failure names the event's id and the sqlite reason, including the changed-row count
        // that `insert` reports.
        return StoreError::failed(
            text::fill(store_texts::kInsertFailed, {{"id", event.id}, {"why", inserted.error().message}}));
      }
    }
    // Each insert counted its row, but a trigger or a conflict clause of
    // another program may have taken it away again in the same statement or a
    // later one; only the batch's ids still in the table count.
    auto kept = stored_ids(db, batch);
    if (!kept) return failed(kept.error());
    // For example, a batch of 3 where a trigger deletes the last row gives kept 2. The result is
    // Failed with batch 3 and kept 2, and nothing is committed.
    if (kept.value().size() != batch.size()) {
      return StoreError::failed(
          text::fill(store_texts::kNotKept, {{"batch", batch.size()}, {"kept", kept.value().size()}}));
    }
    // Only a successful commit makes the batch durable. A failed commit is reported as Failed.
    if (auto committed = transaction.value().commit(); !committed) return failed(committed.error());
    return {};
  });
}

namespace {

// Both filters sort alike: `at` compared as text, with rowid breaking ties between equal texts.
constexpr const char* kByWork = " WHERE work_id = ?1 ORDER BY at, rowid";
constexpr const char* kByWorkAndContext = " WHERE work_id = ?1 AND context = ?2 ORDER BY at, rowid";

// The lambda keeps a reference to `work_id`, so that string must outlive the select that uses it.
// The load functions pass their own parameters, which do.
auto bind_work(const std::string& work_id) {
  return [&work_id](sqlite::Statement& query) { return query.bind_text(1, work_id); };
}

auto bind_work_and_context(const std::string& work_id, const std::string& context) {
  // Binds ?1 and then ?2, stopping at the first bind that fails.
  return [&work_id, &context](sqlite::Statement& query) -> sqlite::Outcome<void> {
    if (auto bound = query.bind_text(1, work_id); !bound) return bound;
    return query.bind_text(2, context);
  };
}

}  // namespace

StoreResult<std::vector<EventRecord>> SqliteEventStore::load(const std::string& work_id) {
  // The count query's WHERE must match `kByWork`, or the reserve hint would count other rows.
  return state_->select<EventRecord>(std::string(kSelectEvents) + kByWork,
                                     "SELECT count(*) FROM events WHERE work_id = ?1", bind_work(work_id),
                                     event_from_row);
}

StoreResult<std::vector<EventRecord>> SqliteEventStore::load_context(const std::string& work_id,
                                                                     const std::string& context) {
  return state_->select<EventRecord>(std::string(kSelectEvents) + kByWorkAndContext,
                                     "SELECT count(*) FROM events WHERE work_id = ?1 AND context = ?2",
                                     bind_work_and_context(work_id, context), event_from_row);
}

StoreResult<void> SqliteEventStore::load_each(const std::string& work_id, const EventSink& take) {
  // No count query runs here. Each mapped event is moved into `take` as soon as it is read.
  return state_->select_each(std::string(kSelectEvents) + kByWork, bind_work(work_id), event_from_row, take);
}

StoreResult<void> SqliteEventStore::load_context_each(const std::string& work_id, const std::string& context,
                                                      const EventSink& take) {
  return state_->select_each(std::string(kSelectEvents) + kByWorkAndContext, bind_work_and_context(work_id, context),
                             event_from_row, take);
}

StoreResult<std::vector<std::string>> SqliteEventStore::list_work_ids() {
  // Gives one row per work. For example, w1 with `at` values "b" and "c" and w2 with "a" list as
  // w2, w1. The bind does nothing because the query has no parameters, and the null count_sql
  // means no reserve.
  return state_->select<std::string>(
      "SELECT work_id FROM events GROUP BY work_id ORDER BY MIN(at), MIN(rowid)", nullptr,
      [](sqlite::Statement&) { return sqlite::Outcome<void>{}; },
      [](const sqlite::Statement& row) { return text_column(row, 0); });
}

}  // namespace morv
