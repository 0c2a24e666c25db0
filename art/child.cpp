#include "art/child.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

namespace morv::art {
namespace {

// The environment entry that marks every process of one run.
constexpr std::string_view kRunMarkName = "MORVELTA_AGENT_RUN";
// How often what is left of a run is looked for while it is being ended, and
// for how long at most.
constexpr auto kSweepTick = std::chrono::milliseconds(5);
constexpr auto kSweepLimit = std::chrono::seconds(2);

// A child started here and not yet reaped: its run's mark, and what shutdown
// killed of the run outside its group, for the run to reap.
struct Entry {
  std::string mark;
  std::set<pid_t> killed;
};

// The children started here and not yet reaped, so that shutdown can end them.
struct Running {
  std::mutex mutex;
  std::condition_variable reaped;
  std::map<pid_t, Entry> children;
  bool closed = false;
};

Running& running() {
  static Running* all = new Running;  // never destroyed: runs may outlive static teardown
  return *all;
}

void forget(pid_t pid) {
  auto& all = running();
  std::lock_guard lock(all.mutex);
  all.children.erase(pid);
  all.reaped.notify_all();
}

std::string next_mark() {
  static std::atomic<unsigned long> count{0};
  return std::string(kRunMarkName) + "=" + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

// What the file holds, read to its end; empty when it cannot be read.
std::string read_proc(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buf[8192];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

struct ProcStat {
  pid_t parent = -1;  // -1 once the process is gone
  pid_t group = -1;
};

ProcStat stat_of(pid_t pid) {
  const std::string stat = read_proc("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  ProcStat out;
  if (close == std::string::npos || close + 4 >= stat.size()) return out;
  char* rest = nullptr;
  out.parent = static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, &rest, 10));
  out.group = static_cast<pid_t>(std::strtol(rest, nullptr, 10));
  return out;
}

// The ids of every process there is.
std::vector<pid_t> all_pids() {
  std::vector<pid_t> pids;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    pids.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return pids;
}

// Every live process but this one whose environment holds `mark`. A process
// that has exited shows an empty environment and is not listed.
std::vector<pid_t> marked(const std::string& mark) {
  std::vector<pid_t> found;
  const pid_t self = ::getpid();
  std::string wanted(1, '\0');
  wanted += mark;
  wanted += '\0';
  for (const pid_t pid : all_pids()) {
    if (pid == self) continue;
    const std::string env = '\0' + read_proc("/proc/" + std::to_string(pid) + "/environ");
    if (env.find(wanted) != std::string::npos) found.push_back(pid);
  }
  return found;
}

// Sends `signal` to every process of the run marked `mark` but `leader`,
// adding each to `seen` when given.
// The run's processes are looked for before its group is signalled: one that
// has exited no longer shows its mark.
void signal_run(pid_t leader, const std::string& mark, int signal, std::set<pid_t>* seen) {
  const auto found = marked(mark);
  ::killpg(leader, signal);
  for (const pid_t pid : found) {
    if (pid == leader) continue;
    ::kill(pid, signal);
    if (seen != nullptr) seen->insert(pid);
  }
}

struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attr{};
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The host ignores SIGPIPE and a worker thread may block signals; the
    // agent gets neither.
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

std::vector<char*> c_strings(const std::vector<std::string>& items) {
  std::vector<char*> out;
  out.reserve(items.size() + 1);
  for (const auto& item : items) out.push_back(const_cast<char*>(item.c_str()));
  out.push_back(nullptr);
  return out;
}

// posix_spawnp searches PATH after the child's chdir, so a relative entry
// would be read from the work folder; search from the caller's folder instead.
std::string on_path(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (true) {
    const auto colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    std::error_code ec;
    const auto dir = std::filesystem::absolute(entry.empty() ? "." : std::filesystem::path(entry), ec);
    if (!ec) {
      const auto candidate = dir / program;
      if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
        return candidate.string();
      }
    }
    if (colon == std::string_view::npos) return program;
    rest.remove_prefix(colon + 1);
  }
}

// Orphans of a run come to the host rather than to init, so that none of
// them leaves the host's reach. Set at every start: a forked process does not
// inherit it.
void become_subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

}  // namespace

std::unique_ptr<Child> Child::start(const std::string& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& cwd, const std::vector<std::string>& env,
                                    const std::array<int, 3>& streams) {
  become_subreaper();
  SpawnSetup setup;
  for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_adddup2(&setup.actions, streams[fd], fd);
  // Whatever the host's libraries opened without close-on-exec stays here.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  posix_spawn_file_actions_addchdir_np(&setup.actions, cwd.c_str());

  std::vector<std::string> argv_items{program};
  argv_items.insert(argv_items.end(), args.begin(), args.end());
  std::string mark = next_mark();
  std::vector<std::string> env_items;
  env_items.reserve(env.size() + 1);
  const std::string own_name = std::string(kRunMarkName) + "=";
  for (const auto& entry : env) {
    if (!entry.starts_with(own_name)) env_items.push_back(entry);
  }
  env_items.push_back(mark);
  auto argv = c_strings(argv_items);
  auto envp = c_strings(env_items);
  const std::string found = on_path(program);

  // The check and the start are one step, so none slips past end_all_children.
  auto& all = running();
  std::lock_guard lock(all.mutex);
  if (all.closed) return nullptr;
  pid_t pid = -1;
  if (::posix_spawnp(&pid, found.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data()) != 0) {
    return nullptr;
  }
  all.children.emplace(pid, Entry{mark, {}});
  return std::unique_ptr<Child>(new Child(pid, std::move(mark)));
}

Child::~Child() {
  if (reaped_) return;
  ::killpg(pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  end_rest();
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  forget(pid_);
}

bool Child::exited() const {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
  return info.si_pid == pid_;
}

void Child::signal_all(int signal) { signal_run(pid_, mark_, signal, &seen_); }

void Child::track() {
  for (const pid_t pid : marked(mark_)) {
    if (pid != pid_) seen_.insert(pid);
  }
}

void Child::end_rest() {
  const auto until = std::chrono::steady_clock::now() + kSweepLimit;
  // A process can start another until it is killed itself: sweep until a
  // look finds none.
  while (std::chrono::steady_clock::now() < until) {
    bool any = false;
    for (const pid_t pid : marked(mark_)) {
      if (pid == pid_) continue;
      ::kill(pid, SIGKILL);
      seen_.insert(pid);
      any = true;
    }
    if (!any) break;
    std::this_thread::sleep_for(kSweepTick);
  }
  // What the run leaves ends as the host's child once its own parent is gone:
  // reap what was seen of it, what shutdown killed of it and whatever exited
  // in the child's group.
  {
    auto& all = running();
    std::lock_guard lock(all.mutex);
    if (const auto it = all.children.find(pid_); it != all.children.end()) {
      seen_.insert(it->second.killed.begin(), it->second.killed.end());
    }
  }
  const pid_t self = ::getpid();
  while (std::chrono::steady_clock::now() < until) {
    bool waiting = !exited();
    for (const pid_t pid : all_pids()) {
      if (pid == pid_) continue;
      const ProcStat stat = stat_of(pid);
      const bool ours = seen_.count(pid) != 0 || stat.group == pid_;
      if (!ours || stat.parent < 0) continue;
      if (stat.parent != self || ::waitpid(pid, nullptr, WNOHANG) != pid) waiting = true;
    }
    if (!waiting) break;
    std::this_thread::sleep_for(kSweepTick);
  }
  seen_.clear();
}

bool Child::wait(int& status) {
  for (;;) {
    if (::waitpid(pid_, &status, 0) == pid_) {
      reaped_ = true;
      forget(pid_);
      return true;
    }
    if (errno != EINTR) return false;
  }
}

bool end_all_children(std::chrono::milliseconds grace) {
  auto& all = running();
  std::unique_lock lock(all.mutex);
  all.closed = true;
  // Each is unreaped until forgotten, so its id cannot name another process.
  // Once its agent has ended, each run ends and reaps the rest of its own
  // processes; only one that is still running past the grace is helped.
  for (const auto& [pid, entry] : all.children) ::killpg(pid, SIGTERM);
  if (all.reaped.wait_for(lock, grace, [&] { return all.children.empty(); })) return true;
  for (auto& [pid, entry] : all.children) signal_run(pid, entry.mark, SIGKILL, &entry.killed);
  return all.reaped.wait_for(lock, grace, [&] { return all.children.empty(); });
}

}  // namespace morv::art
