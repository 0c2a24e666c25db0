// The host's own work for one load through the bridge, without the window: the
// store's load of one work and the answer's JSON text in its pages, the body
// the command table runs on its worker. It runs on a thread of its own, as
// there: a thread's allocator gives its memory back between loads and touches
// it afresh, which the main thread's warm heap would not show (about a third
// of the time for 50,000 events). Prints {"ms": median, "bytes": …} of
// `rounds` runs.
// Usage: morv_bench_record_text <events.sqlite3> <work id> [rounds, default 5]
#include "host/commands/events.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <events.sqlite3> <work id> [rounds]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  auto store = morv::SqliteEventStore::open(argv[1]);
  if (!store) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int round = 0; round < rounds; ++round) {
    std::optional<decltype(morv::commands::events_load(store.value(), argv[2]))> loaded;
    std::thread worker([&] {
      const auto began = std::chrono::steady_clock::now();
      loaded.emplace(morv::commands::events_load(store.value(), argv[2]));
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    });
    worker.join();
    auto& text = *loaded;
    if (!text) {
      std::fprintf(stderr, "load failed: %s\n", text.error().value.dump().c_str());
      return 1;
    }
    bytes = 0;
    for (const auto& page : text.value().pages) bytes += page.size();
  }
  std::sort(times.begin(), times.end());
  std::printf("{\"ms\":%.1f,\"bytes\":%zu}\n", times[times.size() / 2], bytes);
  return 0;
}
