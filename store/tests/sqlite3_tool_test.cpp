// The record stays append-only against another program: the `sqlite3` command
// line tool, run on the store's real file.
#include "store/sqlite_event_store.hpp"
#include "store/tests/support.hpp"
#include "store/texts.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

namespace morv {
namespace {

using testing::event;
using testing::query_text;
using testing::raw;
using testing::TempDir;

struct ToolRun {
  bool ok;
  std::string output;
};

// Runs a script through `sqlite3 -bail` on the file, as a user at a shell would.
ToolRun sqlite3_tool(const TempDir& dir, const std::string& path, const std::string& sql) {
  const std::string script = dir.file("script.sql");
  std::ofstream(script) << sql << '\n';
  FILE* pipe = ::popen(("sqlite3 -bail '" + path + "' < '" + script + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  std::string output;
  char buffer[512];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) throw std::runtime_error("no sqlite3: " + output);
  return {WEXITSTATUS(status) == 0, output};
}

class OtherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = SqliteEventStore::open(path);
    ASSERT_TRUE(opened.ok()) << store_error_text(opened.error());
    store.emplace(std::move(opened).value());
    // Equal times: only the storage order tells the two apart.
    ASSERT_TRUE(store->append({event("e1"), event("e2")}).ok());
  }

  std::vector<std::string> loaded_ids() {
    const auto events = store->load("w1");
    EXPECT_TRUE(events.ok()) << store_error_text(events.error());
    std::vector<std::string> ids;
    if (events.ok()) {
      for (const auto& e : events.value()) ids.push_back(e.id);
    }
    return ids;
  }

  TempDir dir;
  std::string path = dir.file("events.sqlite3");
  std::optional<SqliteEventStore> store;
};

struct StatementCase {
  const char* name;
  const char* sql;
  const char* refusal;  // nullptr: the statement passes
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

class Statements : public OtherProgram, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(Statements, ThatWouldChangeStoredEventsAreRefused) {
  const ToolRun run = sqlite3_tool(dir, path, GetParam().sql);
  if (GetParam().refusal == nullptr) {
    EXPECT_TRUE(run.ok) << run.output;
    return;
  }
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.output.find(GetParam().refusal), std::string::npos) << run.output;
  EXPECT_EQ(loaded_ids(), (std::vector<std::string>{"e1", "e2"}));
  EXPECT_EQ(query_text(raw(path), "SELECT group_concat(rowid || payload, ' ') FROM events"),
            R"(1{"pageNo":1} 2{"pageNo":1})");
}

#define FORGED_COLUMNS "(id, work_id, context, type, schema_version, at, actor_kind, payload) "
#define FORGED_VALUES "'check', 'forged', 1, '2024-05-01T10:00:00.000Z', 'user', '{}')"

INSTANTIATE_TEST_SUITE_P(
    Cases, Statements,
    ::testing::Values(
        StatementCase{"insert_or_replace_over_a_stored_id",
                      "INSERT OR REPLACE INTO events " FORGED_COLUMNS "VALUES ('e1', 'w1', " FORGED_VALUES,
                      texts::kNoUpdateMessage},
        StatementCase{"replace_into_over_a_stored_id",
                      "REPLACE INTO events " FORGED_COLUMNS "VALUES ('e2', 'w1', " FORGED_VALUES,
                      texts::kNoUpdateMessage},
        StatementCase{"replace_into_over_a_stored_rowid",
                      "REPLACE INTO events (rowid, id, work_id, context, type, schema_version, at, actor_kind, payload) "
                      "VALUES (1, 'new', 'w1', " FORGED_VALUES,
                      texts::kNoUpdateMessage},
        StatementCase{"reorder_by_rowid", "UPDATE events SET rowid = rowid + 100", texts::kNoUpdateMessage},
        StatementCase{"move_one_row_first", "UPDATE events SET _rowid_ = 0 WHERE id = 'e2'",
                      texts::kNoUpdateMessage},
        StatementCase{"update_payload", "UPDATE events SET payload = '{}'", texts::kNoUpdateMessage},
        StatementCase{"delete", "DELETE FROM events WHERE id = 'e1'", texts::kNoDeleteMessage},
        StatementCase{"update_synced_at_alone", "UPDATE events SET synced_at = '2024-05-02T00:00:00Z'",
                      nullptr},
        StatementCase{"insert_a_new_event", "INSERT INTO events " FORGED_COLUMNS "VALUES ('e3', 'w1', " FORGED_VALUES,
                      nullptr}),
    morv::testing::CaseName());

struct TriggerCase {
  const char* name;
  const char* refused;  // a statement the trigger refuses
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class DroppedTrigger : public OtherProgram, public ::testing::WithParamInterface<TriggerCase> {};

// A trigger dropped by another program is back, with its own text, the next
// time the studio opens the file.
TEST_P(DroppedTrigger, IsRecreatedWhenTheFileIsOpenedAgain) {
  const std::string text_of =
      std::string("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = '") + GetParam().name + "'";
  const std::string before = query_text(raw(path), text_of);
  ASSERT_FALSE(before.empty());
  store.reset();
  const ToolRun dropped = sqlite3_tool(dir, path, std::string("DROP TRIGGER ") + GetParam().name + ";");
  ASSERT_TRUE(dropped.ok) << dropped.output;
  ASSERT_EQ(query_text(raw(path), text_of), "");

  auto reopened = SqliteEventStore::open(path);
  ASSERT_TRUE(reopened.ok()) << store_error_text(reopened.error());
  EXPECT_EQ(query_text(raw(path), text_of), before);
  EXPECT_EQ(query_text(raw(path), "PRAGMA user_version"), "1");
  const ToolRun again = sqlite3_tool(dir, path, GetParam().refused);
  EXPECT_FALSE(again.ok) << again.output;
  EXPECT_NE(again.output.find("events は追記のみ"), std::string::npos) << again.output;
  EXPECT_EQ(query_text(raw(path), "SELECT group_concat(id || ':' || rowid, ' ') FROM events"), "e1:1 e2:2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroppedTrigger,
    ::testing::Values(TriggerCase{"events_no_delete", "DELETE FROM events;"},
                      TriggerCase{"events_no_update", "UPDATE events SET payload = '{}';"},
                      TriggerCase{"events_no_replace",
                                  "REPLACE INTO events " FORGED_COLUMNS "VALUES ('e1', 'w1', " FORGED_VALUES ";"},
                      TriggerCase{"events_no_reorder", "UPDATE events SET rowid = rowid + 100;"}),
    morv::testing::CaseName());

}  // namespace
}  // namespace morv
