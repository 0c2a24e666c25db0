#include "art/process.hpp"

#include "art/files.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace morv::art {
namespace {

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
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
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

}  // namespace

Child::~Child() {
  if (reaped_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

bool Child::wait(int& status) {
  for (;;) {
    if (::waitpid(pid_, &status, 0) == pid_) {
      reaped_ = true;
      return true;
    }
    if (errno != EINTR) return false;
  }
}

ProcessEnd run_piped(const ProcessSpec& launch, std::string_view input) {
  const SigpipeBlock no_sigpipe;
  Fd in_r, in_w, out_r, out_w, err_r, err_w;
  if (!make_pipe(in_r, in_w) || !make_pipe(out_r, out_w) || !make_pipe(err_r, err_w)) {
    return Failure::text(errno_text("エージェントとのパイプを作成できませんでした", {}));
  }
  SpawnSetup setup;
  posix_spawn_file_actions_adddup2(&setup.actions, in_r.get(), 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out_w.get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, err_w.get(), 2);
  posix_spawn_file_actions_addchdir_np(&setup.actions, launch.cwd.c_str());

  std::vector<std::string> argv_items{launch.program};
  argv_items.insert(argv_items.end(), launch.args.begin(), launch.args.end());
  auto argv = c_strings(argv_items);
  auto envp = c_strings(launch.env);
  const std::string program = on_path(launch.program);
  pid_t pid = -1;
  // A program found nowhere fails here, as does a failed exec.
  if (::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data()) != 0) {
    return NotStarted{};
  }
  Child child(pid);
  in_r.reset();
  out_w.reset();
  err_w.reset();

  if (input.empty()) in_w.reset();
  if (in_w.valid() && ::fcntl(in_w.get(), F_SETFL, O_NONBLOCK) != 0) {
    return Failure::text(errno_text("エージェントへの入力を準備できませんでした", {}));
  }
  Finished done;
  while (in_w.valid() || out_r.valid() || err_r.valid()) {
    pollfd fds[3] = {{in_w.get(), POLLOUT, 0}, {out_r.get(), POLLIN, 0}, {err_r.get(), POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return Failure::text(errno_text("エージェントの出力を待てませんでした", {}));
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(in_w.get(), input.data(), input.size());
      if (n < 0 && errno != EINTR && errno != EAGAIN) {
        // The child is ended and reaped by `child` on the way out.
        return Failure::text(errno_text("エージェントにプロンプトを書き込めませんでした", {}));
      }
      if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
      if (input.empty()) in_w.reset();
    }
    for (int k = 1; k <= 2; ++k) {
      if (fds[k].revents == 0) continue;
      Fd& fd = k == 1 ? out_r : err_r;
      std::string& sink = k == 1 ? done.out : done.err;
      char buf[65536];
      const ssize_t n = ::read(fd.get(), buf, sizeof buf);
      if (n > 0) {
        sink.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0) {
        fd.reset();
      } else if (errno != EINTR && errno != EAGAIN) {
        return Failure::text(errno_text("エージェントの出力を読めませんでした", {}));
      }
    }
  }
  int status = 0;
  if (!child.wait(status)) return Failure::text(errno_text("エージェントの終了を待てませんでした", {}));
  done.failed = failed_exit(status);
  return done;
}

bool exits_cleanly(const std::string& program, const std::vector<std::string>& args) {
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv_items{program};
  argv_items.insert(argv_items.end(), args.begin(), args.end());
  auto argv = c_strings(argv_items);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, on_path(program).c_str(), &setup.actions, &setup.attr, argv.data(), environ) != 0) {
    return false;
  }
  Child child(pid);
  int status = 0;
  return child.wait(status) && !failed_exit(status);
}

}  // namespace morv::art
