/*
 * Implements the owning SQLite wrappers: Connection opens and closes the handle, Statement
 * prepares, binds, steps and reads columns, and Transaction brackets a write between BEGIN
 * IMMEDIATE and COMMIT, rolling back on destruction otherwise. Each failing call becomes an Error
 * holding SQLite's code and message, mostly read from the connection's last error, so every
 * Statement and Transaction depends on the Connection it points to outliving it.
 */
#include "store/detail/sqlite.hpp"

#include <utility>

namespace morv::sqlite {

Outcome<Connection> Connection::open(const std::string& path) {
  // SQLITE_OPEN_EXRESCODE exists only in newer headers; where it is absent,
  // sqlite3_extended_result_codes below turns extended codes on after a successful open.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
#ifdef SQLITE_OPEN_EXRESCODE
  flags |= SQLITE_OPEN_EXRESCODE;
#endif
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // SQLite hands back a handle even on most failures; it must be closed too.
  Connection connection(raw);
  if (rc != SQLITE_OK) {
    // With no handle there is no connection to ask, so the message comes from the result code
    // alone.
    if (raw == nullptr) return Error{rc, sqlite3_errstr(rc)};
    return connection.last_error();
  }
  sqlite3_extended_result_codes(raw, 1);
  return connection;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // sqlite3_close_v2 accepts a null handle, so assigning into a moved-from Connection closes
    // nothing.
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Connection::~Connection() { sqlite3_close_v2(db_); }

Outcome<void> Connection::exec(const char* sql) const {
  char* message = nullptr;
  // The message sqlite3_exec allocates is copied into the Error and then freed; when SQLite gave
  // none, the generic text for the code is used instead.
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return {};
  Error error{rc, message != nullptr ? message : sqlite3_errstr(rc)};
  sqlite3_free(message);
  return error;
}

Error Connection::last_error() const {
  return Error{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

Outcome<Statement> Statement::prepare(const Connection& db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The byte length is passed, so the text need not end in a NUL.
  const int rc = sqlite3_prepare_v2(db.get(), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // On failure stmt is normally null, and finalizing null does nothing.
    sqlite3_finalize(stmt);
    return db.last_error();
  }
  return Statement(db, stmt);
}

Outcome<void> Statement::checked(int rc) const {
  if (rc == SQLITE_OK) return {};
  return db_->last_error();
}

Outcome<void> Statement::bind_text(int index, std::string_view text) {
  return checked(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8));
}

Outcome<void> Statement::bind_int64(int index, std::int64_t value) {
  return checked(sqlite3_bind_int64(stmt_, index, value));
}

Outcome<void> Statement::bind_null(int index) { return checked(sqlite3_bind_null(stmt_, index)); }

// Any other code, SQLITE_BUSY included, becomes the connection's last error.
Outcome<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return db_->last_error();
}

std::string_view Statement::column_text(int index) const {
  // A NULL column yields a null pointer and so an empty view, the same as an empty text;
  // column_type tells the two apart.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))};
}

Outcome<Transaction> Transaction::begin(const Connection& db) {
  if (auto begun = db.exec("BEGIN IMMEDIATE"); !begun) return std::move(begun).error();
  return Transaction(db);
}

Transaction::~Transaction() {
  // The check skips the ROLLBACK when SQLite has already ended the transaction itself, such as
  // after an error that rolled it back.
  if (db_ != nullptr && db_->in_transaction()) (void)db_->exec("ROLLBACK");
}

Outcome<void> Transaction::commit() {
  auto done = db_->exec("COMMIT");
  // A failed COMMIT may leave the transaction open; the destructor then rolls back.
  if (done) db_ = nullptr;
  return done;
}

}  // namespace morv::sqlite
