#include "host/commands/events.hpp"

#include "host/envelope.hpp"
#include "store/store_error.hpp"

namespace morv::commands {

namespace {

Failure rejection(const StoreError& error) {
  try {
    return Failure{to_json(error)};
  } catch (const std::exception& e) {
    return Failure::text(e.what());
  }
}

}  // namespace

Result<Json, Failure> events_append(SqliteEventStore& store, const std::vector<EventRecord>& events) {
  auto done = store.append(events);
  if (!done) return rejection(done.error());
  return Json(nullptr);
}

Result<JsonText, Failure> events_load(SqliteEventStore& store, const std::string& work_id) {
  auto events = store.load(work_id);
  if (!events) return rejection(events.error());
  return JsonText{to_json_text(events.value())};
}

Result<JsonText, Failure> events_load_context(SqliteEventStore& store, const std::string& work_id,
                                     const std::string& context) {
  auto events = store.load_context(work_id, context);
  if (!events) return rejection(events.error());
  return JsonText{to_json_text(events.value())};
}

Result<Json, Failure> work_ids(SqliteEventStore& store) {
  auto ids = store.list_work_ids();
  if (!ids) return rejection(ids.error());
  Json list = Json::array();
  for (const auto& id : ids.value()) list.push_back(id);
  return list;
}

Result<Json, Failure> store_path(const StorePath& path) {
  // A round trip through the writer that replaces bytes which are not UTF-8,
  // so the answer is always a valid text.
  return Json::parse(safe_dump(Json(path.path.string())));
}

}  // namespace morv::commands
