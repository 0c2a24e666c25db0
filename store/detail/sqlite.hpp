#pragma once
// Owning wrappers for an SQLite connection, a prepared statement and a write
// transaction, so an early return can never leak a handle or leave a
// transaction open.
#include "base/result.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace morv::sqlite {

struct Error {
  int code = SQLITE_ERROR;
  std::string message;
};

template <class T>
using Outcome = Result<T, Error>;

class Connection {
 public:
  // Read-write, created when missing, URI names allowed, no per-connection
  // mutex (the owner serialises all use), extended result codes on.
  static Outcome<Connection> open(const std::string& path);

  Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  sqlite3* get() const { return db_; }
  // Runs a script of one or more statements, ignoring any rows.
  Outcome<void> exec(const char* sql) const;
  Error last_error() const;
  bool in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  static Outcome<Statement> prepare(const Connection& db, std::string_view sql);

  Statement(Statement&& other) noexcept
      : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  // Parameters are numbered from 1. Texts are bound with their byte length
  // (so U+0000 survives) and copied by SQLite.
  Outcome<void> bind_text(int index, std::string_view text);
  Outcome<void> bind_int64(int index, std::int64_t value);
  Outcome<void> bind_null(int index);

  // true: a row is ready; false: the statement is done.
  Outcome<bool> step();

  int column_type(int index) const { return sqlite3_column_type(stmt_, index); }
  // Valid until the next step; holds every byte, U+0000 included.
  std::string_view column_text(int index) const;
  std::int64_t column_int64(int index) const { return sqlite3_column_int64(stmt_, index); }

 private:
  Statement(const Connection& db, sqlite3_stmt* stmt) : db_(&db), stmt_(stmt) {}
  Outcome<void> checked(int rc) const;

  const Connection* db_;
  sqlite3_stmt* stmt_;
};

// BEGIN IMMEDIATE on creation: the write lock is taken at once, so the busy
// timeout covers the whole transaction (a deferred one that reads first fails at
// once when another process wrote in between). Unless committed, rolls back on
// destruction when SQLite still has a transaction open (errors ignored).
class Transaction {
 public:
  static Outcome<Transaction> begin(const Connection& db);

  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Outcome<void> commit();

 private:
  explicit Transaction(const Connection& db) : db_(&db) {}
  const Connection* db_;
};

}  // namespace morv::sqlite
