#include "host/commands/events.hpp"

#include "host/answer_pages.hpp"
#include "host/envelope.hpp"
#include "store/store_error.hpp"

#include <vector>

namespace morv::commands {

namespace {

Failure rejection(const StoreError& error) {
  try {
    return Failure{to_json(error)};
  } catch (const std::exception& e) {
    return Failure::text(e.what());
  }
}

// A loaded record is held in blocks of events, about a megabyte each, never as
// one list or one text, and each block is let go once written into pages. A
// large record's list, and its text even more, would be one huge block, and
// letting a block that size go holds up every thread of the process, the
// window's drawing included, for as long as it takes.
constexpr std::size_t kBlockEvents = 4096;
using Blocks = std::vector<std::vector<EventRecord>>;

SqliteEventStore::EventSink into(Blocks& blocks) {
  return [&blocks](EventRecord&& event) {
    if (blocks.empty() || blocks.back().size() == kBlockEvents) blocks.emplace_back().reserve(kBlockEvents);
    blocks.back().push_back(std::move(event));
  };
}

JsonPages pages_of(Blocks& blocks) {
  PageWriter pages;
  for (auto& block : blocks) {
    for (const EventRecord& event : block) pages.add(to_json_text(event));
    std::vector<EventRecord>().swap(block);
  }
  return std::move(pages).finish();
}

}  // namespace

Result<Json, Failure> events_append(SqliteEventStore& store, const std::vector<EventRecord>& events) {
  auto done = store.append(events);
  if (!done) return rejection(done.error());
  return Json(nullptr);
}

Result<JsonPages, Failure> events_load(SqliteEventStore& store, const std::string& work_id) {
  Blocks events;
  if (auto loaded = store.load_each(work_id, into(events)); !loaded) return rejection(loaded.error());
  return pages_of(events);
}

Result<JsonPages, Failure> events_load_context(SqliteEventStore& store, const std::string& work_id,
                                               const std::string& context) {
  Blocks events;
  if (auto loaded = store.load_context_each(work_id, context, into(events)); !loaded) {
    return rejection(loaded.error());
  }
  return pages_of(events);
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
