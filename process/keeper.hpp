#pragma once
// The keeper of one run: a process forked from the host for the run, which
// starts the program as its own child and is the child subreaper of
// everything below it. A process of the run can leave the program's group and
// session, its environment and its parent, but not the keeper's subtree: what
// it leaves behind is adopted by the keeper, reaped as it exits and ended with
// the run. The host itself adopts nothing, so it never has to tell a child of
// a run from one that GLib or WebKit waits for.
//
// The keeper runs in a copy of a host with many threads: it calls nothing but
// system calls, on data prepared before the fork.
#include <sys/types.h>

namespace morv::process {

// What the keeper needs, all of it ready before the fork.
struct KeeperPlan {
  const char* program = nullptr;  // a path, already found on PATH
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  const char* cwd = nullptr;
  int streams[3] = {-1, -1, -1};  // the program's descriptors 0, 1 and 2
  int link = -1;                  // the keeper's end of its socket pair with the host
};

// What the keeper tells the host over the link, one report a message.
struct KeeperReport {
  enum Kind : int { started, not_started, exited };
  Kind kind;
  int value;  // started: the program's pid; not_started: errno; exited: its wait status
};

// What the host asks of the keeper, one byte a message. The end of the link
// (the host has ended, or has run another program) counts as `end`.
inline constexpr char kKeeperTerm = 'T';  // SIGTERM to every process of the run
inline constexpr char kKeeperEnd = 'K';   // SIGKILL to every process of the run, then exit

// The keeper's whole life, in the child of a fork: starts the program, reports
// on it and reaps; on `end`, kills every process of the run until none is
// left, then exits.
[[noreturn]] void keep_run(const KeeperPlan& plan);

// What the host does in the place of a keeper kept stopped (see Child): kills
// every process below it, from outside, until none there is alive. The keeper
// is the caller's child, not yet reaped.
void end_below(pid_t keeper);

}  // namespace morv::process
