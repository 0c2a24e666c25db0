#pragma once
// The database's schema and its version in `user_version`.
#include "store/detail/sqlite.hpp"
#include "store/store_error.hpp"

#include <cstdint>

namespace morv::schema {

inline constexpr std::int64_t kVersion = 1;

// Refuses, without writing, a file this version cannot use: one written by a
// newer version, or one where a table or view stands under the name of one of
// the store's tables with another definition. Reads only.
StoreResult<void> refuse_unusable(const sqlite::Connection& db);

// Refuses what refuse_unusable refuses. Otherwise gives the file the store's
// whole schema and version 1 in one transaction: what is missing is created,
// an index or trigger of the store's whose text differs is put back, and those
// of other programs on the record's tables are removed. An intact file is not
// written to.
StoreResult<void> ensure(const sqlite::Connection& db);

}  // namespace morv::schema
