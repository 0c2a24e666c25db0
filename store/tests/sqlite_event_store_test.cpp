/*
 * Tests SqliteEventStore against a real database file in a temporary directory: each test opens a
 * fresh store in SetUp, then appends batches and checks what load, load_context, their streaming
 * forms and list_work_ids give back. A second connection from raw(path) stands for another program
 * on the same file. It counts rows with query_text, holds the write lock, adds a trigger or writes
 * rows the store would never write, so the tests see what really reached the table. After each
 * failed append the tests check that the row count is unchanged and that the store can still
 * append. Parameterised suites cover stored duplicate ids and malformed rows.
 */
#include "store/sqlite_event_store.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace morv {
namespace {

using testing::event;
using testing::query_text;
using testing::raw;
using testing::TempDir;

// Builds the expected per-event problem text by filling the event's index in its batch and the
// problem into store_texts::kProblemAt.
std::string problem_at(int index, const std::string& problem) {
  return text::fill(store_texts::kProblemAt, {{"index", index}, {"problem", problem}});
}

// Gives each test its own temporary file and an open store; store is optional so it is filled only
// once open succeeds, and a failed assertion in SetUp keeps the test body from running.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = SqliteEventStore::open(path);
    ASSERT_TRUE(opened.ok()) << store_error_text(opened.error());
    store.emplace(std::move(opened).value());
  }

  // Records a failure with the error's text when the load fails and returns an empty list in that
  // case, so callers can compare results directly.
  std::vector<EventRecord> load(const std::string& work) {
    auto events = store->load(work);
    EXPECT_TRUE(events.ok()) << store_error_text(events.error());
    return events.ok() ? events.value() : std::vector<EventRecord>{};
  }

  // Counts through a separate connection, so it shows what was committed to the file; the count
  // comes back as text and is compared with strings such as "0".
  std::string count() { return query_text(raw(path), "SELECT count(*) FROM events"); }

  // Declared before path so it is constructed first, because path is initialised from it.
  TempDir dir;
  std::string path = dir.file("events.sqlite3");
  std::optional<SqliteEventStore> store;
};

TEST_F(Store, KeepsEveryFieldThroughAppendAndLoad) {
  EventRecord ai = event("e2");
  ai.actor = Actor::ai("gpt-5-codex");
  ai.causation_id = "e1";
  ai.schema_version = 3;
  // Keys are given as b then a; the raw column below holds them as a then b, which pins down the
  // stored form of the payload.
  ai.payload = Json::parse(R"({"b":1,"a":2,"list":[null,true,1.5,"コマ"]})");
  ASSERT_TRUE(store->append({event("e1"), ai}).ok());
  EXPECT_EQ(load("w1"), (std::vector{event("e1"), ai}));
  // event("e1") sets no causation id, and its JSON form must leave the member out.
  EXPECT_FALSE(to_json(load("w1")[0]).contains("causationId"));
  EXPECT_EQ(query_text(raw(path), "SELECT payload FROM events WHERE id = 'e2'"),
            R"({"a":2,"b":1,"list":[null,true,1.5,"コマ"]})");
  // Actor kind and model are kept in two separate columns.
  EXPECT_EQ(query_text(raw(path), "SELECT actor_kind || '/' || actor_model FROM events WHERE id = 'e2'"),
            "ai/gpt-5-codex");
}

TEST_F(Store, TextsKeepAnEmbeddedNulCharacter) {
  // Three bytes with a NUL in the middle, used for every text field including a payload key and
  // value.
  const std::string with_nul("a\0b", 3);
  EventRecord e = event(with_nul, with_nul);
  e.causation_id = with_nul;
  e.actor = Actor::ai(with_nul);
  e.payload = Json{{with_nul, with_nul}};
  ASSERT_TRUE(store->append({e}).ok());
  EXPECT_EQ(load(with_nul), std::vector{e});
  // A work id of "a" must not match, so the stored text was not cut at the NUL.
  EXPECT_TRUE(load("a").empty());
  // The same event again is refused as a duplicate, and the reported id still holds all three
  // bytes.
  const auto again = store->append({e});
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), (StoreError{StoreError::Duplicate{{with_nul}}}));
}

TEST_F(Store, AnEmptyBatchTouchesNothing) {
  // Another program holds the write lock; an empty batch must not even wait for it.
  const auto other = raw(path);
  // The other connection now holds the write lock; any write attempt by the store would have to
  // wait for it or fail.
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  EXPECT_TRUE(store->append({}).ok());
  ASSERT_TRUE(other.exec("ROLLBACK"));
}

// The second event has an empty at, so validation names it by index 1, and even the valid first
// event is not written.
TEST_F(Store, ABrokenBatchWritesNothing) {
  EventRecord bad = event("e2");
  bad.at = "";
  const auto appended = store->append({event("e1"), bad});
  ASSERT_FALSE(appended.ok());
  EXPECT_EQ(appended.error(),
            (StoreError{StoreError::Broken{{problem_at(1, store_texts::kBlankAt)}}}));
  EXPECT_EQ(count(), "0");
}

// A text that is not UTF-8 could never be loaded again, and with it every list
// of works; such a batch is refused before anything is written.
TEST_F(Store, ABatchWithATextThatIsNotUtf8WritesNothing) {
  // One good event is stored first, so a count of 1 afterwards shows the refused batch added
  // nothing and list_work_ids can still read every stored row.
  ASSERT_TRUE(store->append({event("before")}).ok());
  // The work id of this event is not valid UTF-8.
  EventRecord bad = event("e2", "w\xE3\x81");
  const auto appended = store->append({event("e1"), bad});
  ASSERT_FALSE(appended.ok());
  EXPECT_EQ(appended.error(),
            (StoreError{StoreError::Broken{
                {problem_at(1, text::fill(store_texts::kNotUtf8, {{"member", "workId"}}))}}}));
  EXPECT_EQ(count(), "1");
  const auto works = store->list_work_ids();
  ASSERT_TRUE(works.ok()) << store_error_text(works.error());
  EXPECT_EQ(works.value(), std::vector<std::string>{"w1"});
}

// first is stored by one append, second is appended after it, and reported lists the ids the
// refusal must name.
struct DuplicateCase {
  const char* name;
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::vector<std::string> reported;
};

// Prints only the case name, so gtest messages show the name instead of the struct's bytes.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

// Reuses the Store fixture, so each case runs on its own fresh file.
class Duplicates : public Store, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(Duplicates, ABatchWithAStoredIdWritesNothing) {
  const auto batch = [](const std::vector<std::string>& ids) {
    std::vector<EventRecord> events;
    for (const auto& id : ids) events.push_back(event(id));
    return events;
  };
  ASSERT_TRUE(store->append(batch(GetParam().first)).ok());
  const auto appended = store->append(batch(GetParam().second));
  ASSERT_FALSE(appended.ok());
  EXPECT_EQ(appended.error(), (StoreError{StoreError::Duplicate{GetParam().reported}}));
  // The count stays at first.size(): the new ids in second, such as n1, n2 and n3 in the first
  // case, are not written either.
  EXPECT_EQ(count(), std::to_string(GetParam().first.size()));
  // The connection is out of its transaction: the next append works.
  EXPECT_TRUE(store->append({event("later")}).ok());
}

// In the first case only s was stored, so only s is reported; in the second both ids come back in
// batch order.
INSTANTIATE_TEST_SUITE_P(
    Cases, Duplicates,
    ::testing::Values(DuplicateCase{"one_stored_among_new", {"s"}, {"n1", "n2", "s", "n3"}, {"s"}},
                      DuplicateCase{"same_batch_twice", {"a", "b"}, {"a", "b"}, {"a", "b"}}),
    morv::testing::CaseName());

TEST_F(Store, AFailedInsertRollsBackTheWholeBatch) {
  // Another program adds a trigger that refuses one id; the batch's first event
  // was inserted already and must not survive.
  ASSERT_TRUE(raw(path).exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON events WHEN NEW.id = 'e2' "
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;"));
  // e1 is inserted before the trigger aborts on e2, so a count of 0 afterwards shows the whole
  // transaction was rolled back.
  const auto appended = store->append({event("e1"), event("e2"), event("e3")});
  ASSERT_FALSE(appended.ok());
  // The error text carries the refused id and the message given to RAISE.
  EXPECT_EQ(store_error_text(appended.error()),
            text::fill(store_texts::kInsertFailed, {{"id", "e2"}, {"why", "refused by test"}}));
  EXPECT_EQ(count(), "0");
  // Had the transaction stayed open, this write would wait and fail.
  const auto other = raw(path);
  // raw sets a 5000 ms busy timeout; setting it to zero makes BEGIN IMMEDIATE fail at once if the
  // store still held the lock.
  sqlite3_busy_timeout(other.get(), 0);
  EXPECT_TRUE(other.exec("BEGIN IMMEDIATE; ROLLBACK;"));
  // e1 can be appended now because the failed batch left no row with that id.
  EXPECT_TRUE(store->append({event("e1")}).ok());
}

TEST_F(Store, MoreIdsThanSqliteAcceptsFailsAndWritesNothing) {
  // Passing -1 reads the limit on bound parameters without changing it; the loop then builds limit
  // + 1 events, for example 1000 events when the limit is 999.
  const int limit = sqlite3_limit(raw(path).get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
  std::vector<EventRecord> batch;
  for (int i = 0; i <= limit; ++i) batch.push_back(event("e" + std::to_string(i)));
  const auto appended = store->append(batch);
  ASSERT_FALSE(appended.ok());
  // SQLite's own message is passed through unchanged as the error text.
  EXPECT_EQ(store_error_text(appended.error()), "too many SQL variables");
  EXPECT_EQ(count(), "0");
}

// Events with equal at keep their append order across batches: same1, same2 and same3 come from
// three separate appends, while early, appended last, sorts first because its at is earlier.
TEST_F(Store, OrdersByAtThenByAppendOrder) {
  ASSERT_TRUE(store->append({event("late", "w1", "2024-05-01T10:00:01.000Z"),
                             event("same1", "w1", "2024-05-01T10:00:00.000Z")})
                  .ok());
  ASSERT_TRUE(store->append({event("same2", "w1", "2024-05-01T10:00:00.000Z")}).ok());
  ASSERT_TRUE(store->append({event("early", "w1", "2024-05-01T09:00:00.000Z"),
                             event("same3", "w1", "2024-05-01T10:00:00.000Z")})
                  .ok());
  std::vector<std::string> ids;
  for (const auto& e : load("w1")) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"early", "same1", "same2", "same3", "late"}));
}

// load_context filters on both work and context: b has another context and c another work; d comes
// before a because its at is earlier.
TEST_F(Store, LoadContextKeepsToOneWorkAndOneContext) {
  ASSERT_TRUE(store->append({event("a", "w1", "2024-05-01T10:00:00Z", "check"),
                             event("b", "w1", "2024-05-01T10:00:00Z", "lettering"),
                             event("c", "w2", "2024-05-01T10:00:00Z", "check"),
                             event("d", "w1", "2024-05-01T09:00:00Z", "check")})
                  .ok());
  const auto loaded = store->load_context("w1", "check");
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value(), (std::vector{event("d", "w1", "2024-05-01T09:00:00Z", "check"),
                                         event("a", "w1", "2024-05-01T10:00:00Z", "check")}));
  EXPECT_TRUE(load("nobody").empty());
  // An unknown work or context gives an empty list, not an error.
  EXPECT_TRUE(store->load_context("w1", "press").value().empty());
}

// Handed one at a time, the events are the same as the lists, in the same order.
TEST_F(Store, EachLoadHandsTheListsEventsInOrder) {
  ASSERT_TRUE(store->append({event("late", "w1", "2024-05-01T10:00:01.000Z", "check"),
                             event("b", "w1", "2024-05-01T10:00:00Z", "lettering"),
                             event("c", "w2", "2024-05-01T10:00:00Z", "check"),
                             event("early", "w1", "2024-05-01T09:00:00Z", "check")})
                  .ok());
  // A later append with an equal at, so the streaming forms must follow both the at order and the
  // append-order tie-break.
  ASSERT_TRUE(store->append({event("same", "w1", "2024-05-01T10:00:00Z", "check")}).ok());
  // Takes a load_each style call, hands it a callback that collects every event moved into it,
  // checks that the call succeeded and returns what was collected.
  const auto each = [](auto load) {
    std::vector<EventRecord> seen;
    EXPECT_TRUE(load([&](EventRecord&& e) { seen.push_back(std::move(e)); }).ok());
    return seen;
  };
  EXPECT_EQ(each([&](const auto& take) { return store->load_each("w1", take); }), load("w1"));
  // w1 holds four events (late, b, early, same); c belongs to w2.
  EXPECT_EQ(load("w1").size(), 4u);
  EXPECT_EQ(each([&](const auto& take) { return store->load_context_each("w1", "check", take); }),
            store->load_context("w1", "check").value());
  EXPECT_TRUE(each([&](const auto& take) { return store->load_each("nobody", take); }).empty());
}

// Works are sorted by their earliest at: A's earliest is 09:00 from its second append, then B at
// 10:00; D and C tie at 12:00 and D was appended first, giving A, B, D, C.
TEST_F(Store, ListsWorksByEarliestAtThenFirstAppend) {
  EXPECT_TRUE(store->list_work_ids().value().empty());
  ASSERT_TRUE(store->append({event("a1", "A", "2024-05-01T11:00:00Z")}).ok());
  ASSERT_TRUE(store->append({event("a2", "A", "2024-05-01T09:00:00Z")}).ok());
  ASSERT_TRUE(store->append({event("b1", "B", "2024-05-01T10:00:00Z")}).ok());
  ASSERT_TRUE(store->append({event("d1", "D", "2024-05-01T12:00:00Z")}).ok());
  ASSERT_TRUE(store->append({event("c1", "C", "2024-05-01T12:00:00Z")}).ok());
  EXPECT_EQ(store->list_work_ids().value(), (std::vector<std::string>{"A", "B", "D", "C"}));
}

// insert is SQL run on a second connection; message is a text the load error must contain.
struct BadRowCase {
  const char* name;
  const char* insert;
  const char* message;
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class RowsFromElsewhere : public Store, public ::testing::WithParamInterface<BadRowCase> {};

// Rows written by another program fail the load with a clear message, never a crash.
TEST_P(RowsFromElsewhere, FailTheLoad) {
  // A valid row is stored first, so the bad row sits among rows the store wrote itself.
  ASSERT_TRUE(store->append({event("good")}).ok());
  ASSERT_TRUE(raw(path).exec(GetParam().insert));
  const auto loaded = store->load("w1");
  ASSERT_FALSE(loaded.ok());
  // Only a substring is matched, so each case pins the column index and kind of error but not the
  // whole text.
  EXPECT_NE(store_error_text(loaded.error()).find(GetParam().message), std::string::npos)
      << store_error_text(loaded.error());
  // The streaming load must fail with the same text, and after both failures the store must still
  // accept an append.
  const auto each = store->load_each("w1", [](EventRecord&&) {});
  ASSERT_FALSE(each.ok());
  EXPECT_EQ(store_error_text(each.error()), store_error_text(loaded.error()));
  EXPECT_TRUE(store->append({event("after")}).ok());
}

constexpr const char* kColumns =
    "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, actor_model, payload) ";

INSTANTIATE_TEST_SUITE_P(
    Cases, RowsFromElsewhere,
    ::testing::Values(
        BadRowCase{"payload_not_json",
                   "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, payload) "
                   "VALUES ('x', 'w1', 'c', 't', 1, 'z', 'user', '{nope')",
                   "Conversion error from type Text at index: 9, [json.exception.parse_error"},
        // Well-formed but beyond a double: the JSON reader refuses it with another error kind.
        BadRowCase{"payload_number_out_of_range",
                   "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, payload) "
                   "VALUES ('x', 'w1', 'c', 't', 1, 'z', 'user', '[1e999]')",
                   "Conversion error from type Text at index: 9, [json.exception.out_of_range.406]"},
        BadRowCase{"invalid_utf8_id",
                   "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, payload) "
                   "VALUES (CAST(X'FF41' AS TEXT), 'w1', 'c', 't', 1, 'z', 'user', '{}')",
                   "Conversion error from type Text at index: 0, invalid UTF-8"},
        BadRowCase{"invalid_utf8_model",
                   "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, actor_model, payload) "
                   "VALUES ('x', 'w1', 'c', 't', 1, 'z', 'ai', CAST(X'C3' AS TEXT), '{}')",
                   "at index: 8, invalid UTF-8"},
        BadRowCase{"blob_context",
                   "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, payload) "
                   "VALUES ('x', 'w1', X'41', 't', 1, 'z', 'user', '{}')",
                   "Invalid column type Blob at index: 2"},
        BadRowCase{"text_schema_version",
                   "INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, payload) "
                   "VALUES ('x', 'w1', 'c', 't', 'one', 'z', 'user', '{}')",
                   "Invalid column type Text at index: 4"}),
    morv::testing::CaseName());

// Four threads share one store object; each does 50 appends with a list_work_ids call after each
// one, and all 4 × 50 = 200 ids, made distinct by thread and loop number, must end up in w1.
TEST_F(Store, TheLockSerialisesAppendsFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 50; ++i) {
        const auto appended = store->append({event(std::to_string(t) + "-" + std::to_string(i))});
        EXPECT_TRUE(appended.ok());
        EXPECT_TRUE(store->list_work_ids().ok());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(load("w1").size(), 200u);
}

}  // namespace
}  // namespace morv
