#include "process/child.hpp"

#include "base/proc_stat.hpp"
#include "process/keeper.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string_view>

namespace morv::process {
namespace {

using Clock = std::chrono::steady_clock;

// A keeper found stopped at this many ticks, though continued after each, is
// silent. Ended by the host, its run loses nothing: the host kills all below
// it as the keeper would have.
constexpr int kSilentTicks = 30;

// The runs started here and not yet over, so that shutdown can end them.
struct Running {
  std::mutex mutex;
  std::condition_variable over;
  std::map<pid_t, int> keepers;  // each run's keeper and the host's end of its link
  bool closed = false;
};

Running& running() {
  static Running* all = new Running;  // never destroyed: runs may outlive static teardown
  return *all;
}

// Waits up to `grace` for every run to be over, continuing each keeper every
// tick. A keeper leaves the registry only as it is reaped, under the lock held
// here, so each pid signalled is still that keeper's.
bool all_over_within(std::unique_lock<std::mutex>& lock, Running& all, std::chrono::milliseconds grace) {
  const auto until = Clock::now() + grace;
  for (;;) {
    for (const auto& [keeper, link] : all.keepers) ::kill(keeper, SIGCONT);
    if (all.over.wait_until(lock, std::min(until, Clock::now() + Child::kTick),
                            [&] { return all.keepers.empty(); })) {
      return true;
    }
    if (Clock::now() >= until) return false;
  }
}

// Asks a run's keeper for `request`; a keeper that is gone has nothing left to do.
void ask(int link, char request) {
  while (::send(link, &request, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

std::vector<char*> c_strings(const std::vector<std::string>& items) {
  std::vector<char*> out;
  out.reserve(items.size() + 1);
  for (const auto& item : items) out.push_back(const_cast<char*>(item.c_str()));
  out.push_back(nullptr);
  return out;
}

// The program's path on PATH, searched from the caller's folder (the program
// may start in another folder, where a relative entry would mean another one);
// the name as given when it holds a "/"; empty when it is nowhere.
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
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

std::unique_ptr<Child> Child::start(const std::string& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& cwd, const std::vector<std::string>& env,
                                    const std::array<int, 3>& streams) {
  const std::string found = on_path(program);
  if (found.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  std::vector<std::string> argv_items{program};
  argv_items.insert(argv_items.end(), args.begin(), args.end());
  auto argv = c_strings(argv_items);
  auto envp = c_strings(env);
  const std::string folder = cwd.string();
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return nullptr;
  Fd link(pair[0]), keeper_end(pair[1]);
  const KeeperPlan plan{found.c_str(), argv.data(), envp.data(), folder.c_str(),
                        {streams[0], streams[1], streams[2]}, keeper_end.get()};
  pid_t keeper = -1;
  {
    // The check and the start are one step, so none slips past end_all_children.
    auto& all = running();
    std::lock_guard lock(all.mutex);
    if (all.closed) {
      errno = ECANCELED;
      return nullptr;
    }
    keeper = ::fork();
    if (keeper == 0) keep_run(plan);
    if (keeper < 0) return nullptr;
    all.keepers.emplace(keeper, link.get());
  }
  keeper_end.reset();
  // Held before anything can reap the keeper, so it is this keeper's.
  Fd exit(static_cast<int>(::syscall(SYS_pidfd_open, keeper, 0)));
  std::unique_ptr<Child> child(new Child(keeper, std::move(link), std::move(exit)));
  KeeperReport first{};
  ssize_t n = -1;
  if (child->await(child->link_.get())) {
    while ((n = ::recv(child->link_.get(), &first, sizeof first, MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
  }
  if (n == static_cast<ssize_t>(sizeof first) && first.kind == KeeperReport::started) return child;
  // Nothing started; the keeper has ended, or is ended on the way out.
  const int error = n != static_cast<ssize_t>(sizeof first) ? ECHILD : first.value;
  child.reset();
  errno = error;
  return nullptr;
}

Child::~Child() { end_rest(); }

void Child::take_report() {
  while (!status_ && !keeper_gone_) {
    KeeperReport report{};
    const ssize_t n = ::recv(link_.get(), &report, sizeof report, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n != static_cast<ssize_t>(sizeof report)) {
      keeper_gone_ = true;
    } else if (report.kind == KeeperReport::exited) {
      status_ = report.value;
    }
  }
}

bool Child::exited() {
  take_report();
  return status_ || keeper_gone_;
}

void Child::terminate() { ask(link_.get(), kKeeperTerm); }

void Child::wake() {
  const auto now = Clock::now();
  if (reaped_ || now - woken_ < kTick) return;
  woken_ = now;
  ::kill(keeper_, SIGCONT);
}

bool Child::keeper_exited() const {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(keeper_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == keeper_;
}

bool Child::keeper_stopped() const {
  const auto stat = read_proc_stat(keeper_);
  return stat && (stat->state == 'T' || stat->state == 't');
}

bool Child::await(int fd) {
  for (int stopped = 0; stopped < kSilentTicks;) {
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, fd >= 0 ? 1 : 0, static_cast<int>(kTick.count()));
    if (n > 0 || (fd < 0 && keeper_exited())) return true;
    if (n < 0 && errno == EINTR) continue;
    if (keeper_stopped()) ++stopped;
    wake();
  }
  silent_ = true;
  return false;
}

void Child::end_silent() {
  end_below(keeper_);
  ::kill(keeper_, SIGKILL);
}

void Child::reap() {
  // Waited for without reaping: until the registry has forgotten it, its pid
  // stays the keeper's, which end_all_children may signal meanwhile.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(keeper_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  auto& all = running();
  std::lock_guard lock(all.mutex);
  all.keepers.erase(keeper_);
  while (::waitpid(keeper_, nullptr, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  all.over.notify_all();
}

void Child::end_rest() {
  if (reaped_) return;
  ask(link_.get(), kKeeperEnd);
  if (silent_ || !await(exit_.valid() ? exit_.get() : -1)) end_silent();
  reap();
}

bool Child::wait(int& status) {
  end_rest();
  // The keeper has ended: whatever it reported is there to take.
  take_report();
  if (!status_) {
    errno = ECHILD;
    return false;
  }
  status = *status_;
  return true;
}

bool end_all_children(std::chrono::milliseconds grace) {
  auto& all = running();
  std::unique_lock lock(all.mutex);
  all.closed = true;
  // Each link stays open until its run is forgotten, so its number names no
  // other descriptor meanwhile.
  for (const auto& [keeper, link] : all.keepers) ask(link, kKeeperTerm);
  if (all_over_within(lock, all, grace)) return true;
  for (const auto& [keeper, link] : all.keepers) ask(link, kKeeperEnd);
  return all_over_within(lock, all, grace);
}

}  // namespace morv::process
