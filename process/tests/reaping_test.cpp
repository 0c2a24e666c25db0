// What a run leaves as it goes: orphans are reaped below its keeper while it
// runs, never by the host, whose own children keep their exit status for it.
#include "process/run.hpp"

#include "base/proc_stat.hpp"
#include "testing/files.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace morv::process {
namespace {

using morv::testing::listed_pids;

// True while `pid` runs; a zombie waiting for its reaper has ended.
bool running(pid_t pid) {
  const auto stat = read_proc_stat(pid);
  return stat && stat->state != 'Z';
}

// The processes below `pid` that have ended and wait for their reaper.
std::vector<pid_t> zombies_below(pid_t pid) {
  std::vector<std::pair<pid_t, pid_t>> parents;  // (process, its parent)
  std::vector<pid_t> zombies;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size()) continue;
    const pid_t self = std::stoi(name);
    parents.emplace_back(self, static_cast<pid_t>(std::stol(line.substr(close + 4))));
    if (line[close + 2] == 'Z') zombies.push_back(self);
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

// A program whose children leave orphans that exit: each is reaped while the
// run goes on, none is left after it, and a child of the host's own that
// ended meanwhile still has its exit status for the host.
TEST(Reaping, OrphansAreReapedAsTheyExitWhileTheRunGoesOn) {
  const pid_t own = ::fork();
  ASSERT_GE(own, 0);
  if (own == 0) ::_exit(7);
  morv::testing::TempDir dir;
  const auto orphans = dir.path() / "orphans";
  const auto go = dir.path() / "go";
  const ProcessSpec spec{MORV_PROCESS_SAMPLE, {"orphans", orphans.string(), go.string()}, ".", own_environment(),
                         std::chrono::seconds(60), 0, 0};
  auto run = std::async(std::launch::async, [&] { return run_piped(spec, {}); });
  const auto others = [&] {
    auto found = zombies_below(::getpid());
    std::erase(found, own);
    return found;
  };
  bool reaped = false;
  for (int i = 0; i < 2000 && !reaped; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto listed = listed_pids(orphans);
    reaped = listed.size() == 40 && std::none_of(listed.begin(), listed.end(), running) && others().empty();
  }
  const auto left_in_run = others();
  morv::testing::write_file(go, "");
  const auto result = run.get();
  EXPECT_TRUE(reaped) << left_in_run.size() << " unreaped of " << listed_pids(orphans).size();
  ASSERT_TRUE(result) << result.error().error;
  EXPECT_TRUE(result.value().started && !result.value().failed) << result.value().status;
  EXPECT_EQ(others(), std::vector<pid_t>{});
  int status = 0;
  ASSERT_EQ(::waitpid(own, &status, 0), own);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace morv::process
