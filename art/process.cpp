#include "art/process.hpp"

#include "art/files.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>

namespace morv::art {
namespace {

using Clock = std::chrono::steady_clock;

// How long what is left of an agent's group has after SIGTERM before SIGKILL.
constexpr auto kTermGrace = std::chrono::seconds(2);
// What is read of each stream once the agent has exited: what it left in the
// pipe, not what a grandchild goes on writing.
constexpr std::size_t kLeftInPipe = std::size_t{1} << 20;
// How often an exit is looked for where it cannot be waited on with the rest.
constexpr auto kExitTick = std::chrono::milliseconds(50);

// The children started here and not yet reaped (with whether each leads its
// own group), so that shutdown can end them.
struct Running {
  std::mutex mutex;
  std::condition_variable reaped;
  std::map<pid_t, bool> children;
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

struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attr{};
  explicit SpawnSetup(bool own_group) {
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
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (own_group) {
      posix_spawnattr_setpgroup(&attr, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);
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

bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end = Fd(fds[0]);
  write_end = Fd(fds[1]);
  return true;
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

// Starts the child unless shutdown has begun; the check and the start are one
// step, so none slips past end_all_children. -1 when nothing started.
pid_t spawn_child(const std::string& program, const SpawnSetup& setup, char* const* argv, char* const* envp,
                  bool own_group) {
  auto& all = running();
  std::lock_guard lock(all.mutex);
  if (all.closed) return -1;
  pid_t pid = -1;
  if (::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv, envp) != 0) return -1;
  all.children.emplace(pid, own_group);
  return pid;
}

bool failed_exit(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }

// Blocks SIGPIPE on this thread for one run and discards one that a failed
// write raised, so a closed pipe is an EPIPE error even in a process that
// does not ignore the signal.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeBlock() {
    if (!was_pending_) {
      const timespec zero{};
      while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool was_pending_ = false;
};

// The last `capacity` bytes appended.
class Tail {
 public:
  explicit Tail(std::size_t capacity) : capacity_(capacity) {}
  void append(const char* data, std::size_t size) {
    if (size >= capacity_) {
      bytes_.assign(data + size - capacity_, capacity_);
      return;
    }
    const std::size_t keep = std::min(bytes_.size(), capacity_ - size);
    bytes_.erase(0, bytes_.size() - keep);
    bytes_.append(data, size);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::size_t capacity_;
  std::string bytes_;
};

// One output of the child: read without blocking, kept in `keep` or dropped.
struct Output {
  Fd fd;
  Tail* keep = nullptr;

  // Reads one chunk and closes the pipe at its end; the bytes read, or -1 on
  // a read error.
  ssize_t read_chunk() {
    char buf[65536];
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n > 0 && keep != nullptr) keep->append(buf, static_cast<std::size_t>(n));
    if (n == 0) fd.reset();
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return n;
  }

  // Takes what is already in the pipe, up to `limit` bytes, without waiting.
  void take_what_is_there(std::size_t limit) {
    for (std::size_t taken = 0; fd.valid() && taken < limit;) {
      const ssize_t n = read_chunk();
      if (n < 0) fd.reset();
      if (n <= 0) return;
      taken += static_cast<std::size_t>(n);
    }
  }
};

int poll_ms(Clock::duration wait) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, Clock::duration::zero())).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
}

// TERM to the whole group, a grace for it to end (seen as both pipes closing
// once every holder is gone), then KILL to whatever is left.
void end_group(const Child& child, Output& out, Output& err) {
  child.signal_group(SIGTERM);
  const auto until = Clock::now() + kTermGrace;
  while ((out.fd.valid() || err.fd.valid()) && Clock::now() < until) {
    pollfd fds[2] = {{out.fd.get(), POLLIN, 0}, {err.fd.get(), POLLIN, 0}};
    if (::poll(fds, 2, poll_ms(until - Clock::now())) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      Output& stream = k == 0 ? out : err;
      if (fds[k].revents != 0 && stream.read_chunk() < 0) stream.fd.reset();
    }
  }
  child.signal_group(SIGKILL);
}

}  // namespace

bool end_all_children(std::chrono::milliseconds grace) {
  auto& all = running();
  std::unique_lock lock(all.mutex);
  all.closed = true;
  for (int signal : {SIGTERM, SIGKILL}) {
    // Each is unreaped until forgotten, so its id cannot name another process.
    for (auto [pid, leads_group] : all.children) leads_group ? ::killpg(pid, signal) : ::kill(pid, signal);
    if (all.reaped.wait_for(lock, grace, [&] { return all.children.empty(); })) return true;
  }
  return false;
}

Child::~Child() {
  if (reaped_) return;
  if (leads_group_) ::killpg(pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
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

void Child::signal_group(int signal) const {
  if (leads_group_) ::killpg(pid_, signal);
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

ProcessEnd run_piped(const ProcessSpec& launch, std::string_view input) {
  const SigpipeBlock no_sigpipe;
  Fd in_r, in_w, out_w, err_w;
  Tail err_tail(launch.err_keep);
  Output out, err{Fd(), &err_tail};
  if (!make_pipe(in_r, in_w) || !make_pipe(out.fd, out_w) || !make_pipe(err.fd, err_w)) {
    return std::string(errno_text("エージェントとのパイプを作成できませんでした", {}));
  }
  SpawnSetup setup(true);
  posix_spawn_file_actions_adddup2(&setup.actions, in_r.get(), 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out_w.get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, err_w.get(), 2);
  posix_spawn_file_actions_addchdir_np(&setup.actions, launch.cwd.c_str());

  std::vector<std::string> argv_items{launch.program};
  argv_items.insert(argv_items.end(), launch.args.begin(), launch.args.end());
  auto argv = c_strings(argv_items);
  auto envp = c_strings(launch.env);
  const std::string program = on_path(launch.program);
  // A program found nowhere fails here, as does a failed exec.
  const pid_t pid = spawn_child(program, setup, argv.data(), envp.data(), true);
  if (pid < 0) return NotStarted{};
  Child child(pid, true);
  const auto deadline = Clock::now() + launch.time_limit;
  in_r.reset();
  out_w.reset();
  err_w.reset();
  // Readable once the child has exited (and close-on-exec); where the kernel
  // has no pidfd the exit is looked for every tick instead.
  const Fd exit_fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

  if (input.empty()) in_w.reset();
  for (Fd* fd : {&in_w, &out.fd, &err.fd}) {
    if (fd->valid() && ::fcntl(fd->get(), F_SETFL, O_NONBLOCK) != 0) {
      return std::string(errno_text("エージェントとのパイプを準備できませんでした", {}));
    }
  }
  Finished done;
  while (!child.exited()) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
      done.timed_out = true;
      break;
    }
    pollfd fds[4] = {{in_w.get(), POLLOUT, 0}, {out.fd.get(), POLLIN, 0}, {err.fd.get(), POLLIN, 0},
                     {exit_fd.get(), POLLIN, 0}};
    if (::poll(fds, 4, poll_ms(exit_fd.valid() ? left : std::min<Clock::duration>(left, kExitTick))) < 0) {
      if (errno == EINTR) continue;
      return std::string(errno_text("エージェントの出力を待てませんでした", {}));
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(in_w.get(), input.data(), input.size());
      if (n < 0 && errno != EINTR && errno != EAGAIN) {
        // The child is ended and reaped by `child` on the way out.
        return std::string(errno_text("エージェントにプロンプトを書き込めませんでした", {}));
      }
      if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
      if (input.empty()) in_w.reset();
    }
    for (int k = 1; k <= 2; ++k) {
      if (fds[k].revents != 0 && (k == 1 ? out : err).read_chunk() < 0) {
        return std::string(errno_text("エージェントの出力を読めませんでした", {}));
      }
    }
  }
  if (!done.timed_out && in_w.valid()) {
    // It ended without taking its whole prompt: the write can never finish.
    errno = EPIPE;
    return std::string(errno_text("エージェントにプロンプトを書き込めませんでした", {}));
  }
  in_w.reset();
  out.take_what_is_there(kLeftInPipe);
  err.take_what_is_there(kLeftInPipe);
  end_group(child, out, err);
  int status = 0;
  if (!child.wait(status)) return std::string(errno_text("エージェントの終了を待てませんでした", {}));
  done.failed = done.timed_out || failed_exit(status);
  done.err_tail = err_tail.take();
  return done;
}

bool exits_cleanly(const std::string& program, const std::vector<std::string>& args) {
  SpawnSetup setup(false);
  posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv_items{program};
  argv_items.insert(argv_items.end(), args.begin(), args.end());
  auto argv = c_strings(argv_items);
  const pid_t pid = spawn_child(on_path(program), setup, argv.data(), environ, false);
  if (pid < 0) return false;
  Child child(pid, false);
  int status = 0;
  return child.wait(status) && !failed_exit(status);
}

}  // namespace morv::art
