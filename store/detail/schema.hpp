#pragma once
// The database's schema and its version in `user_version`.
#include "store/detail/sqlite.hpp"
#include "store/store_error.hpp"

#include <cstdint>

namespace morv::schema {

inline constexpr std::int64_t kVersion = 1;

// Refuses a database written by a newer version; reads only.
StoreResult<void> refuse_newer(const sqlite::Connection& db);

// Refuses a newer version without touching the file; gives an older one the
// schema and version 1, and a current one back any trigger that is missing.
StoreResult<void> ensure(const sqlite::Connection& db);

}  // namespace morv::schema
