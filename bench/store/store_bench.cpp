// Measures the event store: appending one-event batches (each its own durable
// transaction) and loading one work of many events, against the sqlite3 command
// line tool reading the same rows from the same file.
#include "store/sqlite_event_store.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The spawned sqlite3 is handed this process's environment unchanged, so posix_spawnp looks it up
// on the same PATH.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using morv::EventRecord;
using morv::SqliteEventStore;

// Each append is its own store call with a one-element batch, so this many durable commits are
// timed.
constexpr int kAppends = 10'000;
// Events of the work under test; bench_load adds one event of another work for every ten of these,
// 10,000 in all.
constexpr int kLoadEvents = 100'000;
// Odd, so the median is a single middle value, index 3 of the sorted seven.
constexpr int kRuns = 7;
constexpr const char* kWork = "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b";

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "store bench: %s\n", what.c_str());
  std::exit(1);
}

// Builds the nth event deterministically: n=5000 gives an id ending "7388-8001-000000001388"
// (5000%4096=904=0x388, 5000/4096=1), and n=3,723,004 gives the time 01:02:03.004, so times rise
// with n and the last id group, n in hex, keeps ids distinct. Odd n carry an AI actor, even n
// none.
EventRecord make_event(int n, const char* work) {
  char id[40];
  std::snprintf(id, sizeof id, "0190a1b2-c3d4-7%03x-8%03x-%012x", n % 4096, (n / 4096) % 4096, n);
  char at[32];
  std::snprintf(at, sizeof at, "2026-12-16T%02d:%02d:%02d.%03dZ", (n / 3'600'000) % 24,
                (n / 60'000) % 60, (n / 1000) % 60, n % 1000);
  EventRecord e;
  e.id = id;
  e.work_id = work;
  e.context = "check";
  e.type = "issue_dismissed";
  e.at = at;
  if (n % 2 == 1) e.actor = morv::Actor::ai("gpt-5-codex");
  e.payload = morv::Json{{"pageNo", n % 40 + 1},
                         {"code", "panels-too-few"},
                         {"panels", {"p3-1", "p3-2"}},
                         {"why", "見開きの余白を残したいので、このままにする"}};
  return e;
}

SqliteEventStore open_store(const std::string& path) {
  auto store = SqliteEventStore::open(path);
  if (!store) fail(morv::store_error_text(store.error()));
  return std::move(store).value();
}

// Sorts a copy; with an even count it would take the upper of the two middle values.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs the command line tool once with its output thrown away; seconds taken.
double run_sqlite3(const std::string& path, const std::string& sql) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"sqlite3", path, sql};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The clock starts before the spawn, so the tool's process start-up and its opening of the file
  // count in its time.
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ) != 0) {
    fail("cannot run sqlite3");
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double taken = seconds_since(start);
  posix_spawn_file_actions_destroy(&actions);
  // A non-zero exit or death by a signal ends the whole bench instead of yielding a time.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("sqlite3 failed");
  return taken;
}

void bench_appends(const std::string& dir) {
  auto store = open_store(dir + "/appends.sqlite3");
  std::vector<EventRecord> events;
  for (int i = 0; i < kAppends; ++i) events.push_back(make_event(i, kWork));
  const auto start = Clock::now();
  for (const EventRecord& event : events) {
    if (auto appended = store.append({event}); !appended) fail(morv::store_error_text(appended.error()));
  }
  const double taken = seconds_since(start);
  std::printf("append  %d one-event batches: %.3f s, %.0f events/s\n", kAppends, taken,
              kAppends / taken);
}

void bench_load(const std::string& dir) {
  const std::string path = dir + "/load.sqlite3";
  auto store = open_store(path);
  // The work of interest among a few others, appended in interleaved batches.
  std::vector<EventRecord> batch;
  for (int i = 0; i < kLoadEvents; ++i) {
    batch.push_back(make_event(i, kWork));
    // Every tenth event of the work (i = 0, 10, …) is followed by one of another work, numbered
    // from kLoadEvents up so its id and time differ from the work's own.
    if (i % 10 == 0) batch.push_back(make_event(kLoadEvents + i, "other-work"));
    // A step can add two events, so a batch goes out at 1000 or 1001 events, and whatever is left
    // goes out after the last event.
    if (batch.size() >= 1000 || i + 1 == kLoadEvents) {
      if (auto appended = store.append(batch); !appended) fail(morv::store_error_text(appended.error()));
      batch.clear();
    }
  }

  // The tool selects the events table's columns for the work in time order with rowid breaking
  // ties; the work id is spliced in as a literal.
  const std::string sql =
      std::string("SELECT id, work_id, context, type, schema_version, at, causation_id, actor_kind, "
                  "actor_model, payload FROM events WHERE work_id = '") +
      kWork + "' ORDER BY at, rowid";
  // Runs alternate between the store and the tool, so both see the same load
  // of the machine.
  std::vector<double> ours;
  std::vector<double> cli;
  // Each run's own ratio, so the median compares runs taken under the same machine load rather
  // than dividing two separate medians.
  std::vector<double> ratios;
  double loaded = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    auto events = store.load(kWork);
    ours.push_back(seconds_since(start));
    if (!events) fail(morv::store_error_text(events.error()));
    loaded = static_cast<double>(events.value().size());
    cli.push_back(run_sqlite3(path, sql));
    ratios.push_back(ours.back() / cli.back());
  }
  // Only the last run's count is checked; 100,000 confirms the other work's 10,000 rows were left
  // out.
  if (loaded != kLoadEvents) fail("loaded the wrong number of events");

  const double load = median(ours);
  const double tool = median(cli);
  std::printf("load    %.0f events of one work: %.3f s, %.0f events/s (median of %d)\n", loaded, load,
              loaded / load, kRuns);
  std::printf("sqlite3 same rows to /dev/null:  %.3f s, %.0f rows/s (median of %d)\n", tool,
              loaded / tool, kRuns);
  std::printf("load / sqlite3 ratio: %.2f (median of the %d paired runs)\n", median(ratios), kRuns);
}

}  // namespace

int main(int argc, char** argv) {
  // Without an argument a template under the system temp directory is used; mkdtemp replaces its
  // trailing XXXXXX in place in the string's buffer.
  std::string dir = argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "morv-store-bench-XXXXXX").string();
  if (argc <= 1 && mkdtemp(dir.data()) == nullptr) fail("mkdtemp failed");
  std::printf("files in %s\n", dir.c_str());
  bench_appends(dir);
  bench_load(dir);
  // Only a directory the bench made itself is removed; one given on the command line keeps its
  // files.
  if (argc <= 1) std::filesystem::remove_all(dir);
  return 0;
}
