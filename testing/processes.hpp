#pragma once
// What the native tests read of other processes in /proc: whether one still
// runs, and which of those below a process wait for their reaper; and a call
// that must answer although a test's program may hold it.
// Header-only.
#include "base/proc_stat.hpp"
#include "testing/files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace morv::testing {

// True while `pid` runs; a zombie waiting for its reaper has ended.
inline bool running(pid_t pid) {
  const auto stat = read_proc_stat(pid);
  return stat && stat->state != 'Z';
}

// A KILL sent to the group is delivered, but the kernel may take a moment to
// tear the process down; it must be gone well within a second, or within
// `limit` where nothing waits for it to end.
inline bool ends_soon(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(1)) {
  for (auto waited = std::chrono::milliseconds(0); waited < limit; waited += std::chrono::milliseconds(10)) {
    if (!running(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The processes below `pid` that have ended and wait for their reaper.
inline std::vector<pid_t> zombies_below(pid_t pid) {
  std::vector<std::pair<pid_t, pid_t>> parents;  // (process, its parent)
  std::vector<pid_t> zombies;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t self = std::stoi(name);
    const auto stat = read_proc_stat(self);
    if (!stat) continue;
    parents.emplace_back(self, stat->parent);
    if (stat->state == 'Z') zombies.push_back(self);
  }
  std::vector<pid_t> below{pid};
  for (std::size_t i = 0; i < below.size(); ++i) {
    for (const auto& [child, parent] : parents) {
      if (parent == below[i]) below.push_back(child);
    }
  }
  std::erase_if(zombies, [&](pid_t z) { return std::find(below.begin() + 1, below.end(), z) == below.end(); });
  return zombies;
}

// Runs `call` and fails the test when it has not answered in time: the
// processes in `pids_file` are then killed so that it returns, and the test
// ends by assertion instead of hanging until the test runner gives up.
template <class Call>
auto answered_within(std::chrono::seconds limit, const std::filesystem::path& pids_file, Call call) {
  auto pending = std::async(std::launch::async, call);
  if (pending.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "no answer within " << limit.count() << " s";
    for (const pid_t pid : listed_pids(pids_file)) ::kill(pid, SIGKILL);
  }
  return pending.get();
}

}  // namespace morv::testing
