#pragma once
// The durable event record: one SQLite file, one connection behind one lock.
// Append-only on three levels: no update or delete operation, an all-or-nothing
// append, and triggers that make the database refuse changes to stored events.
#include "store/event_record.hpp"
#include "store/store_error.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morv {

namespace sqlite {
class Connection;
}
class MarkedMutex;

class SqliteEventStore {
 public:
  // Opens (creating when missing) the file, switches to WAL with a busy timeout
  // of 5 s and checks the schema.
  static StoreResult<SqliteEventStore> open(const std::string& path);
  // Takes over an open connection and checks the schema.
  static StoreResult<SqliteEventStore> init(sqlite::Connection connection);

  SqliteEventStore(SqliteEventStore&&) noexcept;
  SqliteEventStore& operator=(SqliteEventStore&&) noexcept;
  ~SqliteEventStore();

  // All or nothing: a broken batch, an id already stored or any failure
  // writes none of it.
  StoreResult<void> append(const std::vector<EventRecord>& batch);
  // Events in record order: ascending `at` (byte order), then append order.
  StoreResult<std::vector<EventRecord>> load(const std::string& work_id);
  StoreResult<std::vector<EventRecord>> load_context(const std::string& work_id,
                                                     const std::string& context);
  // The same events handed to `take` one at a time, for a caller that keeps
  // them in blocks: a large record in one list is one huge allocation, and
  // letting that go at once stalls every thread of the process. `take` runs under the store's lock, so it should only keep what
  // it is given. The first unreadable row fails the load, after `take` has
  // seen the rows before it.
  using EventSink = std::function<void(EventRecord&&)>;
  StoreResult<void> load_each(const std::string& work_id, const EventSink& take);
  StoreResult<void> load_context_each(const std::string& work_id, const std::string& context,
                                      const EventSink& take);
  // Works ordered by their smallest `at`, then by their first stored row.
  StoreResult<std::vector<std::string>> list_work_ids();

 private:
  struct State;
  explicit SqliteEventStore(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace morv
