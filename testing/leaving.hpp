#pragma once
// Ways for a test's program to leave processes behind that its run must still
// end: out of its process group and session, and without its environment.
// Header-only, for the stand-in programs of the native tests.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

extern char** environ;

namespace morv::testing {

// What a program started by leave_unmarked runs: true for its command line,
// upon which the program waits for a signal and nothing else.
inline bool is_idle(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], "idle") == 0; }

// Starts a child that leaves our process group and session and starts a
// grandchild of its own; both sleep, and all of us ignore SIGTERM when
// `deaf`. Returns the child's pid and the grandchild's once both are in place.
inline std::pair<pid_t, pid_t> leave_session(bool deaf) {
  if (deaf) std::signal(SIGTERM, SIG_IGN);
  int ready[2];
  if (::pipe(ready) != 0) std::exit(5);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::sleep(60);
      ::_exit(0);
    }
    const std::string pid_line = std::to_string(grandchild) + "\n";
    (void)::write(ready[1], pid_line.data(), pid_line.size());
    ::sleep(60);
    ::_exit(0);
  }
  ::close(ready[1]);
  char buf[32] = {};
  const ssize_t n = ::read(ready[0], buf, sizeof buf - 1);
  if (n <= 0) std::exit(5);
  return {child, static_cast<pid_t>(std::atol(buf))};
}

// Starts a process that leaves our session and group and carries nothing of
// our environment: with `daemon` it is a grandchild whose parent exits at once
// and that runs this program again with an empty environment (see is_idle);
// else it is our child and wipes its environment in place. Returns its pid
// once it is so.
inline pid_t leave_unmarked(bool daemon) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) std::exit(5);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::setsid();
    if (daemon && ::fork() != 0) ::_exit(0);
    const std::string pid_line = std::to_string(::getpid()) + "\n";
    (void)::write(ready[1], pid_line.data(), pid_line.size());
    if (daemon) {
      // The exec closes `ready`, which tells our parent that it happened.
      char idle[] = "idle";
      char* const args[] = {idle, idle, nullptr};
      char* const no_env[] = {nullptr};
      ::execve("/proc/self/exe", args, no_env);
      ::_exit(1);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) std::memset(*entry, 'x', std::strlen(*entry));
    ::close(ready[1]);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  std::string said;
  char buf[32];
  for (ssize_t n; (n = ::read(ready[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  ::close(ready[0]);
  if (daemon) ::waitpid(child, nullptr, 0);
  if (said.empty()) std::exit(5);
  return static_cast<pid_t>(std::stol(said));
}

}  // namespace morv::testing
