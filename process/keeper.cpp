#include "process/keeper.hpp"

#include "base/proc_stat.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace morv::process {
namespace {

// How long the keeper waits for an exit before it looks for what is left of
// the run again while ending it, at first and at most.
constexpr int kFirstKillTickMs = 10;
constexpr int kLastKillTickMs = 500;
// How often the host looks below a keeper that cannot end its run for what
// is still alive, at most.
constexpr int kLooksBelowSilentKeeper = 100;
// How many processes one look at the system takes in; more are found by the
// next look, once some of the run have ended.
constexpr std::size_t kMaxProcesses = std::size_t{1} << 16;

// A process, its parent and its state.
struct Proc {
  pid_t pid;
  pid_t parent;
  char state;
};

// Room for one look at the system, mapped once: the keeper allocates nothing.
struct Scratch {
  Proc* procs = nullptr;
  pid_t* members = nullptr;  // the keeper, then every process below it
};
constexpr std::size_t kScratchBytes = kMaxProcesses * (sizeof(Proc) + sizeof(pid_t));

bool map_scratch(Scratch& scratch) {
  void* room = ::mmap(nullptr, kScratchBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                      -1, 0);
  if (room == MAP_FAILED) return false;
  scratch.procs = static_cast<Proc*>(room);
  scratch.members = reinterpret_cast<pid_t*>(scratch.procs + kMaxProcesses);
  return true;
}

// Where getdents64 puts an entry's length and its name, after its inode and
// offset (8 bytes each); the length after it is one byte of type.
constexpr std::size_t kEntryLengthAt = 16;
constexpr std::size_t kEntryNameAt = 19;

void report(int link, KeeperReport::Kind kind, int value) {
  const KeeperReport message{kind, value};
  while (::send(link, &message, sizeof message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

// The number a /proc entry is named by, or 0 for any other name.
pid_t pid_named(const char* name) {
  long value = 0;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9' || value > 100000000) return 0;
    value = value * 10 + (*name - '0');
  }
  return static_cast<pid_t>(value);
}

// The parent of `pid`, or -1 once it is gone.
pid_t parent_of(pid_t pid) {
  const auto stat = read_proc_stat(pid);
  return stat ? stat->parent : -1;
}

// Every process there is, with its parent; how many were taken.
std::size_t list_processes(Proc* procs) {
  const int dir = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  std::size_t count = 0;
  alignas(8) char entries[16384];
  for (long n; (n = ::syscall(SYS_getdents64, dir, entries, sizeof entries)) > 0;) {
    for (long at = 0; at < n;) {
      unsigned short length = 0;
      std::memcpy(&length, entries + at + kEntryLengthAt, sizeof length);
      if (length == 0) break;
      const pid_t pid = pid_named(entries + at + kEntryNameAt);
      at += length;
      if (pid <= 0 || count == kMaxProcesses) continue;
      if (const auto stat = read_proc_stat(pid)) procs[count++] = {pid, stat->parent, stat->state};
    }
  }
  ::close(dir);
  return count;
}

bool is_member(pid_t pid, const pid_t* members, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (members[i] == pid) return true;
  }
  return false;
}

// Signals `pid` only while it is the process found below the keeper: a pidfd
// holds on to it, and its parent is checked once it is held, so a pid that
// passed to another process meanwhile is left alone.
void signal_member(pid_t pid, const pid_t* members, std::size_t count, int signal) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0 && errno != ENOSYS) return;
  if (is_member(parent_of(pid), members, count)) {
    if (fd >= 0) {
      ::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0);
    } else {
      ::kill(pid, signal);
    }
  }
  if (fd >= 0) ::close(fd);
}

// Sends `signal` to every process below `keeper`; how many of them had not
// ended yet.
std::size_t signal_run(const Scratch& scratch, pid_t keeper, int signal) {
  const std::size_t listed = list_processes(scratch.procs);
  std::size_t count = 1;
  std::size_t living = 0;
  scratch.members[0] = keeper;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < listed && count < kMaxProcesses; ++k) {
      if (scratch.procs[k].parent != scratch.members[i]) continue;
      scratch.members[count++] = scratch.procs[k].pid;
      if (scratch.procs[k].state != 'Z' && scratch.procs[k].state != 'X') ++living;
    }
  }
  for (std::size_t i = 1; i < count; ++i) signal_member(scratch.members[i], scratch.members, count, signal);
  return living;
}

// Reaps every child that has ended, and reports the program's end; true once
// the keeper has no child left.
bool reap(pid_t leader, int link) {
  for (;;) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG | __WALL);
    if (pid == leader) report(link, KeeperReport::exited, status);
    if (pid > 0 || (pid < 0 && errno == EINTR)) continue;
    return pid < 0 && errno == ECHILD;
  }
}

void drain(int signals) {
  signalfd_siginfo info;
  while (signals >= 0 && ::read(signals, &info, sizeof info) > 0) {
  }
}

// Kills every process of the run until none is left, reaping them, then ends.
[[noreturn]] void end_run(const Scratch& scratch, pid_t leader, int link, int signals) {
  for (int tick = kFirstKillTickMs;; tick = tick * 2 < kLastKillTickMs ? tick * 2 : kLastKillTickMs) {
    signal_run(scratch, ::getpid(), SIGKILL);
    if (reap(leader, link)) break;
    pollfd exits{signals, POLLIN, 0};
    ::poll(&exits, signals >= 0 ? 1 : 0, tick);
    drain(signals);
  }
  ::_exit(0);
}

// Puts back the default action of each signal the host handles; the set that
// the host ignores.
sigset_t take_default_actions() {
  sigset_t ignored;
  sigemptyset(&ignored);
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction was{};
    if (sig == SIGKILL || sig == SIGSTOP || ::sigaction(sig, nullptr, &was) != 0) continue;
    const bool handled = (was.sa_flags & SA_SIGINFO) != 0 || (was.sa_handler != SIG_DFL && was.sa_handler != SIG_IGN);
    if (handled) {
      ::sigaction(sig, &fallback, nullptr);
    } else if (was.sa_handler == SIG_IGN) {
      sigaddset(&ignored, sig);
    }
  }
  return ignored;
}

void set_action(int sig, void (*action)(int)) {
  struct sigaction wanted{};
  wanted.sa_handler = action;
  sigemptyset(&wanted.sa_mask);
  ::sigaction(sig, &wanted, nullptr);
}

// Closes every descriptor but the `count` in `keep` (ascending).
void close_all_but(const int* keep, int count) {
  unsigned from = 0;
  for (int i = 0; i <= count; ++i) {
    const unsigned to = i < count ? static_cast<unsigned>(keep[i]) : ~0U;
    if (to > from && ::close_range(from, to - 1, 0) != 0 && errno == ENOSYS) {
      // A kernel before close_range: each possible descriptor in turn.
      rlimit limit{};
      const rlim_t most = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < (1u << 20) ? limit.rlim_cur
                                                                                               : (1u << 20);
      for (unsigned fd = from; fd < to && fd < most; ++fd) ::close(static_cast<int>(fd));
    }
    if (i < count) from = static_cast<unsigned>(keep[i]) + 1;
  }
}

[[noreturn]] void not_started(int failed, int error) {
  while (::write(failed, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

// In the program's own process: its group, signals, streams and folder, then
// the program. What fails before the program runs goes to `failed`.
[[noreturn]] void start_program(const KeeperPlan& plan, const int* streams, const sigset_t& ignored, pid_t keeper,
                              int failed) {
  ::setpgid(0, 0);
  // Should the keeper be ended from outside, the program goes with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != keeper) ::_exit(127);
  // As a plain exec from the host would leave them, but for SIGPIPE.
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    set_action(sig, sig != SIGPIPE && sigismember(&ignored, sig) ? SIG_IGN : SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int fd = 0; fd < 3; ++fd) {
    if (::dup2(streams[fd], fd) < 0) not_started(failed, errno);
  }
  if (::chdir(plan.cwd) != 0) not_started(failed, errno);
  ::execve(plan.program, plan.argv, plan.envp);
  not_started(failed, errno);
}

}  // namespace

void end_below(pid_t keeper) {
  Scratch scratch;
  if (!map_scratch(scratch)) return;
  // The children of each process killed pass to the keeper, which, stopped,
  // reaps none: each look finds the rest, until all that is left has ended.
  for (int look = 0; look < kLooksBelowSilentKeeper && signal_run(scratch, keeper, SIGKILL) > 0; ++look) {
    ::poll(nullptr, 0, kFirstKillTickMs);
  }
  ::munmap(scratch.procs, kScratchBytes);
}

void keep_run(const KeeperPlan& plan) {
  const sigset_t ignored = take_default_actions();
  // The host's end, or a signal meant for the host's group, must not end the
  // keeper before the run: the end of the link ends both.
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) set_action(sig, SIG_IGN);
  set_action(SIGCHLD, SIG_DFL);
  sigset_t exits;
  sigemptyset(&exits);
  sigaddset(&exits, SIGCHLD);
  ::sigprocmask(SIG_SETMASK, &exits, nullptr);

  // Nothing of the host's stays open here: its descriptors could keep its
  // helpers, or the readers of its output, waiting on the keeper.
  int keep[4] = {::fcntl(plan.link, F_DUPFD_CLOEXEC, 3), -1, -1, -1};
  for (int fd = 0; fd < 3; ++fd) keep[fd + 1] = ::fcntl(plan.streams[fd], F_DUPFD_CLOEXEC, 3);
  for (const int fd : keep) {
    if (fd < 0) ::_exit(1);
  }
  const int link = keep[0];
  const int streams[3] = {keep[1], keep[2], keep[3]};
  int sorted[4] = {keep[0], keep[1], keep[2], keep[3]};
  for (int i = 1; i < 4; ++i) {
    for (int k = i; k > 0 && sorted[k - 1] > sorted[k]; --k) std::swap(sorted[k - 1], sorted[k]);
  }
  close_all_but(sorted, 4);
  // Descriptors 0 to 2 stay taken, so that none opened below lands where the
  // program's streams go.
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) {
    if (fd != null) ::dup2(null >= 0 ? null : link, fd);
  }

  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  const int signals = ::signalfd(-1, &exits, SFD_CLOEXEC | SFD_NONBLOCK);
  Scratch scratch;
  int failed[2];
  if (!map_scratch(scratch) || ::pipe2(failed, O_CLOEXEC) != 0) {
    report(link, KeeperReport::not_started, errno);
    ::_exit(0);
  }

  const pid_t keeper = ::getpid();
  const pid_t leader = ::fork();
  if (leader == 0) start_program(plan, streams, ignored, keeper, failed[1]);
  int error = leader < 0 ? errno : 0;
  ::close(failed[1]);
  if (leader > 0) {
    while (::read(failed[0], &error, sizeof error) < 0 && errno == EINTR) {
    }
  }
  ::close(failed[0]);
  for (const int fd : streams) ::close(fd);
  if (error != 0) {
    if (leader > 0) ::waitpid(leader, nullptr, __WALL);
    report(link, KeeperReport::not_started, error);
    ::_exit(0);
  }
  report(link, KeeperReport::started, leader);

  for (;;) {
    pollfd asked[2] = {{link, POLLIN, 0}, {signals, POLLIN, 0}};
    // Without a signalfd, exits are looked for every tick instead.
    const int ready = ::poll(asked, signals >= 0 ? 2 : 1, signals >= 0 ? -1 : kLastKillTickMs);
    if (ready < 0 && errno != EINTR) end_run(scratch, leader, link, signals);
    drain(signals);
    reap(leader, link);
    if (ready <= 0 || asked[0].revents == 0) continue;
    char request = kKeeperEnd;
    const ssize_t n = ::recv(link, &request, 1, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n == 1 && request == kKeeperTerm) {
      signal_run(scratch, ::getpid(), SIGTERM);
      continue;
    }
    end_run(scratch, leader, link, signals);
  }
}

}  // namespace morv::process
