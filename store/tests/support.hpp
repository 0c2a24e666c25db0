#pragma once
// Small fixtures shared by the store tests: a temporary directory, events and a
// second connection standing for "another program" opening the same file, and
// the `sqlite3` command line tool.
#include "store/detail/sqlite.hpp"
#include "store/event_record.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace morv::testing {

inline EventRecord event(std::string id, std::string work_id = "w1",
                         std::string at = "2024-05-01T10:00:00.000Z",
                         std::string context = "check") {
  EventRecord e;
  e.id = std::move(id);
  e.work_id = std::move(work_id);
  e.context = std::move(context);
  e.type = "issue_dismissed";
  e.at = std::move(at);
  e.payload = Json{{"pageNo", 1}};
  return e;
}

// Names parameterised cases after their `name` member.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param_info) const {
    return param_info.param.name;
  }
};

// Another connection to the same file, as any other program would open it.
inline sqlite::Connection raw(const std::string& path) {
  auto db = sqlite::Connection::open(path);
  if (!db) throw std::runtime_error(db.error().message);
  sqlite3_busy_timeout(db.value().get(), 5000);
  return std::move(db).value();
}

// The single value of a one-row query, as text ("" for NULL).
inline std::string query_text(const sqlite::Connection& db, const std::string& sql) {
  auto statement = sqlite::Statement::prepare(db, sql);
  if (!statement) throw std::runtime_error(statement.error().message);
  auto row = statement.value().step();
  if (!row || !row.value()) return "";
  return std::string(statement.value().column_text(0));
}

struct ToolRun {
  bool ok;
  std::string output;
};

// Runs a script through `sqlite3 -bail` on the file, as a user at a shell would.
inline ToolRun sqlite3_tool(const TempDir& dir, const std::string& path, const std::string& sql) {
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

}  // namespace morv::testing
