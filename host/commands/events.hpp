#pragma once
// Bodies of the event-record commands and the store path: each one store
// operation, its StoreError turned into the JSON object the page tells by `kind`.
// Loaded events answer as the store's own text, members in declared order, in
// pages of whole events.
#include "host/places.hpp"
#include "host/answer.hpp"
#include "store/event_record.hpp"
#include "store/sqlite_event_store.hpp"

#include <string>
#include <vector>

namespace morv::commands {

Result<Json, Failure> events_append(SqliteEventStore& store, const std::vector<EventRecord>& events);
Result<JsonPages, Failure> events_load(SqliteEventStore& store, const std::string& work_id);
Result<JsonPages, Failure> events_load_context(SqliteEventStore& store, const std::string& work_id,
                                               const std::string& context);
Result<Json, Failure> work_ids(SqliteEventStore& store);
Result<Json, Failure> store_path(const StorePath& path);

}  // namespace morv::commands
