// A program for the runner's tests. `sleep` waits for a signal. `helper
// <file> <group|session> <exit|hang> [<pids>]` first starts a helper, in its
// group or in a session of its own, that writes <file> on SIGTERM and then
// ends; once the helper is ready, the program lists its pid and the helper's
// in <pids> and ends or waits for a signal. `orphans <list> <go>` leaves 40
// orphans that exit while it runs, then ends once <go> is there.
// `leave-session <pids> <deaf|hears>` and `escape <pids>` leave processes out
// of its group and session (and, with `escape`, without its environment),
// list their pids and its own in <pids>, and wait for a signal.
// `stop-keeper <pids> <exit|hang|again>` reads its input to the end, leaves a
// child in a session of its own, stops its keeper (with `again`, a second
// child stops it over and over), lists its pid, its keeper's and its
// children's in <pids> and ends or waits.
// `signals` prints its blocked and ignored signals as /proc shows them;
// `dribble <count>` writes the lines 0 to <count> - 1 on standard error, a
// write each; `late-writer` prints "early", then ends while a child that
// ignores SIGTERM prints "late" on both outputs a second after.
#include "testing/leaving.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const char* g_file = nullptr;

void on_term(int) {
  const int fd = ::open(g_file, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  ::_exit(0);
}

[[noreturn]] void wait_for_a_signal() {
  for (;;) ::pause();
}

// Starts `count` children one after another; each starts a grandchild and
// exits at once, and the grandchild, once it is an orphan, adds its pid to
// `list` and exits. Then waits (a minute at most) until `go` is there.
void leave_orphans(int count, const char* list, const char* go) {
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      const pid_t parent = ::getpid();
      if (::fork() == 0) {
        while (::getppid() == parent) ::usleep(1000);
        char line[16];
        const int length = std::snprintf(line, sizeof line, "%d\n", ::getpid());
        const int fd = ::open(list, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0 && length > 0) (void)::write(fd, line, static_cast<std::size_t>(length));
        ::_exit(0);
      }
      ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
  }
  for (int i = 0; i < 6000 && ::access(go, F_OK) != 0; ++i) ::usleep(10000);
}

void say(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) ::_exit(3);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Starts a child that sleeps in a session of its own, its outputs closed;
// its pid.
pid_t leave_a_sleeper() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    for (int fd = 0; fd < 3; ++fd) ::close(fd);
    ::sleep(60);
    ::_exit(0);
  }
  return child;
}

// Stops our keeper, and with `again` leaves a child that stops it again as
// soon as anything continues it, so that it can do nothing at all; that
// child's pid, or 0.
pid_t stop_keeper(pid_t keeper, bool again) {
  const pid_t stopper = again ? ::fork() : 0;
  if (stopper == 0 && again) {
    for (int fd = 0; fd < 3; ++fd) ::close(fd);
    // Held by a pidfd, so that once the keeper is gone its pid is left alone.
    const int held = static_cast<int>(::syscall(SYS_pidfd_open, keeper, 0));
    while (::syscall(SYS_pidfd_send_signal, held, SIGSTOP, nullptr, 0) == 0) {
    }
    ::_exit(0);
  }
  ::kill(keeper, SIGSTOP);
  return stopper;
}

// The lines of /proc/self/status that say which signals are blocked and ignored.
void print_signals() {
  std::ifstream status("/proc/self/status");
  std::string said;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) said += line + "\n";
  }
  say(1, said);
}

void dribble(int count) {
  for (int i = 0; i < count; ++i) {
    say(2, std::to_string(i) + "\n");
    ::usleep(200);
  }
}

void leave_a_late_writer() {
  const pid_t parent = ::getpid();
  // Before the fork, so that the child is deaf from its start.
  ::signal(SIGTERM, SIG_IGN);
  if (::fork() == 0) {
    while (::getppid() == parent) ::usleep(1000);
    ::sleep(1);
    say(1, "late\n");
    say(2, "late\n");
    ::_exit(0);
  }
  say(1, "early\n");
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 2 && std::strcmp(argv[1], "sleep") == 0) || morv::testing::is_idle(argc, argv)) wait_for_a_signal();
  if (argc == 4 && std::strcmp(argv[1], "leave-session") == 0) {
    const auto [child, grandchild] = morv::testing::leave_session(std::strcmp(argv[3], "deaf") == 0);
    std::ofstream(argv[2]) << ::getpid() << '\n' << child << '\n' << grandchild << '\n';
    wait_for_a_signal();
  }
  if (argc == 3 && std::strcmp(argv[1], "escape") == 0) {
    const pid_t daemon = morv::testing::leave_unmarked(true);
    const pid_t wiped = morv::testing::leave_unmarked(false);
    std::ofstream(argv[2]) << ::getpid() << '\n' << daemon << '\n' << wiped << '\n';
    wait_for_a_signal();
  }
  if (argc == 4 && std::strcmp(argv[1], "orphans") == 0) {
    leave_orphans(40, argv[2], argv[3]);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "stop-keeper") == 0) {
    // The host writes the input only once its keeper has said the program
    // started: read to its end, it tells us the keeper is past that.
    char input[64];
    while (::read(0, input, sizeof input) > 0) {
    }
    const pid_t keeper = ::getppid();
    const pid_t child = leave_a_sleeper();
    const pid_t stopper = stop_keeper(keeper, std::strcmp(argv[3], "again") == 0);
    std::ofstream pids(argv[2]);
    pids << ::getpid() << '\n' << keeper << '\n' << child << '\n';
    if (stopper > 0) pids << stopper << '\n';
    pids.close();
    if (std::strcmp(argv[3], "hang") == 0) wait_for_a_signal();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "signals") == 0) {
    print_signals();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "dribble") == 0) {
    dribble(std::atoi(argv[2]));
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "late-writer") == 0) {
    leave_a_late_writer();
    return 0;
  }
  if ((argc != 5 && argc != 6) || std::strcmp(argv[1], "helper") != 0) return 2;
  int ready[2];
  if (::pipe(ready) != 0) return 3;
  const pid_t helper = ::fork();
  if (helper < 0) return 3;
  if (helper == 0) {
    if (std::strcmp(argv[3], "session") == 0) ::setsid();
    g_file = argv[2];
    ::signal(SIGTERM, on_term);
    // The end of the pipe tells the program that the helper is ready.
    ::close(ready[0]);
    ::close(ready[1]);
    wait_for_a_signal();
  }
  ::close(ready[1]);
  char none;
  while (::read(ready[0], &none, 1) > 0) {
  }
  if (argc == 6) std::ofstream(argv[5]) << ::getpid() << '\n' << helper << '\n';
  if (std::strcmp(argv[4], "hang") == 0) wait_for_a_signal();
  return 0;
}
