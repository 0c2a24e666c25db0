#pragma once
// Maps a row of the event selection back to an event. Rows may have been written
// by another program, so every column is checked: a wrong type, invalid UTF-8 or
// a payload that is not JSON fails the row instead of reaching the interface.
#include "store/detail/sqlite.hpp"
#include "store/event_record.hpp"

#include <string>

namespace morv {

struct ConversionError {
  std::string message;
};

// Column `index` as a text; NULL, numbers and blobs are refused.
Result<std::string, ConversionError> text_column(const sqlite::Statement& row, int index);

// Columns: id, work_id, context, type, schema_version, at, causation_id,
// actor_kind, actor_model, payload.
Result<EventRecord, ConversionError> event_from_row(const sqlite::Statement& row);

}  // namespace morv
