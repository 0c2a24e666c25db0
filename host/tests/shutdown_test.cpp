// The host's end against a run of the stand-in agent that never ends, and
// the loop's reaping of what a restart leaves it.
#include "host/shutdown.hpp"

#include "art/tests/fixture.hpp"
#include "base/proc_stat.hpp"
#include "host/commands/art.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace morv {
namespace {

namespace fs = std::filesystem;
using art::testing::ScopedEnv;
using art::testing::TempDir;

enum Ending { kEnded = 0, kNoStore, kNoRun, kNoWal, kTooSlow, kStoreOpen };
constexpr const char* kSaid[] = {"ended", "the store did not open", "the run did not start",
                                 "the store has no write-ahead log", "took the jobs' whole grace",
                                 "the store stayed open"};

std::size_t listed(const fs::path& file) {
  std::ifstream in(file);
  std::size_t count = 0;
  for (long pid = 0; in >> pid;) ++count;
  return count;
}

// The host's side of the test, in a child process: one job waits on a run
// that never ends, then the host ends.
Ending end_with_a_hanging_run(const fs::path& data, const fs::path& dump) {
  GTaskWorker worker;
  auto store = SqliteEventStore::open((data / "events.sqlite3").string());
  if (!store) return kNoStore;
  auto state = std::make_unique<HostState>(
      std::move(store).value(), StorePath{data / "events.sqlite3"},
      ArtPaths{data / "art", data / "sessions", data / "work"},
      updater::Settings{.endpoint = "", .pubkey = "", .current_version = "0.1.2",
                        .executable = data / "morvelta", .restart = {}});

  const std::string mark = "morvelta-p1-1-0a1b2c3d";
  worker.spawn(
      [paths = state->art, mark] {
        auto outcome = commands::art_generate({"Draw panel p1-1 with the image_gen tool. " + mark, mark, {}, {}},
                                              paths);
        return Result<Answer, Failure>(Answer(Json(outcome.ok())));
      },
      [](Result<Answer, Failure>) {});
  for (int i = 0; i < 1000 && listed(dump / "pids") < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (listed(dump / "pids") < 2) return kNoRun;
  const fs::path wal = data / "events.sqlite3-wal";
  if (!fs::exists(wal)) return kNoWal;

  const auto began = std::chrono::steady_clock::now();
  shut_down(nullptr, worker, std::move(state));
  if (std::chrono::steady_clock::now() - began >= kJobGrace) return kTooSlow;
  // The last connection's close removes the log.
  return fs::exists(wal) ? kStoreOpen : kEnded;
}

// The runs are what the jobs wait on: ended first, the job returns at once and
// the state with the store is closed, well within the jobs' grace. In a child
// process, as no run may start here once every run has been ended.
TEST(ShutDown, EndsTheRunsBeforeItWaitsForTheirJobs) {
  TempDir home, data, dump;
  ScopedEnv codex_home{"CODEX_HOME", home.path().string()};
  ScopedEnv dump_dir{"MORV_CODEX_DUMP", dump.path().string()};
  ScopedEnv scenario{"MORV_CODEX_SCENARIO", "hang"};

  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) ::_exit(end_with_a_hanging_run(data.path(), dump.path()));

  int status = -1;
  for (int i = 0; i < 3000 && ::waitpid(host, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
    ADD_FAILURE() << "the host did not end within 30 s";
    ::kill(host, SIGKILL);
    ::waitpid(host, &status, 0);
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const int ending = WEXITSTATUS(status);
  EXPECT_EQ(ending, kEnded) << (ending <= kStoreOpen ? kSaid[ending] : "an unknown status");
}

// A restarted program's children from the image it replaced are not the
// loop's own: it reaps each all the same, one ended already, one that ends later.
TEST(ShutDown, TheLoopReapsTheChildrenThisImageInherited) {
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  const pid_t later = ::fork();
  ASSERT_GE(later, 0);
  if (later == 0) {
    // Ends once the test closes the pipe's other end.
    char byte = 0;
    ::close(hold[1]);
    static_cast<void>(::read(hold[0], &byte, 1));
    ::_exit(0);
  }
  ::close(hold[0]);
  for (int i = 0; i < 1000; ++i) {
    if (auto stat = read_proc_stat(ended); !stat || stat->state == 'Z') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  reap_inherited_children();
  ::close(hold[1]);
  auto gone = [](pid_t pid) { return !read_proc_stat(pid); };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(gone(ended) && gone(later)) && std::chrono::steady_clock::now() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(gone(ended));
  EXPECT_TRUE(gone(later));
  for (pid_t pid : {ended, later}) {
    if (!gone(pid)) ::waitpid(pid, nullptr, 0);
  }
}

}  // namespace
}  // namespace morv
