#include "store/sqlite_event_store.hpp"
#include "store/tests/support.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace morv {
namespace {

using testing::event;
using testing::query_text;
using testing::raw;
using testing::TempDir;

constexpr int kAppendsEach = 200;

// The body of one writer process: waits for the start signal, then appends one
// event at a time. The exit status is the number of refused appends (255 when
// the store could not even be opened).
[[noreturn]] void writer(const std::string& path, int start_fd, int who) {
  char go = 0;
  (void)!::read(start_fd, &go, 1);
  auto store = SqliteEventStore::open(path);
  if (!store.ok()) ::_exit(255);
  int refused = 0;
  for (int i = 0; i < kAppendsEach; ++i) {
    const std::string id = "p" + std::to_string(who) + "-" + std::to_string(i);
    if (!store.value().append({event(id)}).ok()) ++refused;
    if (!store.value().load("w1").ok()) ++refused;
  }
  ::_exit(refused > 254 ? 254 : refused);
}

// Two copies of the program on one file: each append waits for the other's
// write instead of failing with "database is locked".
TEST(TwoProcesses, AppendingToOneFileWaitForEachOther) {
  TempDir dir;
  const std::string path = dir.file("events.sqlite3");
  ASSERT_TRUE(SqliteEventStore::open(path).ok());

  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t writers[2];
  for (int who = 0; who < 2; ++who) {
    writers[who] = ::fork();
    ASSERT_GE(writers[who], 0);
    if (writers[who] == 0) {
      ::close(start[1]);
      writer(path, start[0], who);
    }
  }
  // Closing the write end releases both writers at once.
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused appends or loads in process " << pid;
  }
  const auto db = raw(path);
  EXPECT_EQ(query_text(db, "SELECT count(*) FROM events"), std::to_string(2 * kAppendsEach));
  EXPECT_EQ(query_text(db, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace morv
