#pragma once
// One started run and the registry of those still running, so that shutdown
// can end them. Each run has a keeper process of its own (see keeper.hpp):
// the program is the keeper's child, gets exactly the three
// standard streams it is given and nothing else of the host's, and leads a
// process group of its own. Whatever the run starts stays below the keeper,
// however it leaves the program's group, session or environment: it is reaped
// there as it exits and ended with the run. The host's only child of a run is
// its keeper.
#include "base/fd.hpp"

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morv::process {

class Child {
 public:
  // Every wait on a run lasts at most this before the waiter continues its
  // keeper (wake).
  static constexpr std::chrono::milliseconds kTick{100};

  // Starts `program` (looked up on the program's own PATH) with `args`, in
  // `cwd`, with the environment `env` and `streams` as its descriptors 0, 1
  // and 2. Null when nothing started, with errno set: no such program
  // (ENOENT), a failed exec (its error), or shutdown has begun (ECANCELED).
  static std::unique_ptr<Child> start(const std::string& program, const std::vector<std::string>& args,
                                      const std::filesystem::path& cwd, const std::vector<std::string>& env,
                                      const std::array<int, 3>& streams);

  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Ends whatever is left of the run.
  ~Child();

  // Readable once the program has exited.
  int exit_fd() const { return link_.get(); }

  // True once the program has exited.
  bool exited();

  // Sends SIGTERM to every process of the run.
  void terminate();

  // Continues the keeper, should a process of its run have stopped it (SIGSTOP
  // to its parent): stopped, it can neither report nor end the run. Does
  // nothing to a keeper that runs, and nothing within a tick of the last.
  void wake();

  // Kills every process of the run and returns once none is left.
  void end_rest();

  // Ends the rest of the run and gives the program's exit status; false (errno
  // set) when it is not known.
  bool wait(int& status);

 private:
  Child(pid_t keeper, Fd link, Fd exit) : keeper_(keeper), link_(std::move(link)), exit_(std::move(exit)) {}

  // Takes the keeper's report of the program's exit, when it has come.
  void take_report();

  // Waits until `fd` is readable, or with -1 until the keeper has exited, a
  // tick at a time, continuing the keeper after each. False once the keeper
  // was found stopped at so many ticks that it counts as silent: kept
  // stopped, however often it is continued.
  bool await(int fd);
  bool keeper_exited() const;
  bool keeper_stopped() const;

  // For a silent keeper: the host kills its run in its place, then the keeper.
  void end_silent();

  // Waits for the keeper's exit, then forgets and reaps it in one step.
  void reap();

  pid_t keeper_;
  Fd link_;  // the host's end of the socket pair with the keeper
  Fd exit_;  // a pidfd of the keeper, readable once it has exited; none on a kernel without them
  std::chrono::steady_clock::time_point woken_{};
  std::optional<int> status_;  // the program's wait status once reported
  bool keeper_gone_ = false;    // the link ended: no report comes any more
  bool silent_ = false;         // the keeper was found kept stopped
  bool reaped_ = false;
};

// Ends every run started here: SIGTERM to every process of each run, upon
// which its program ends and its run ends the rest; SIGKILL to all of a run
// still there after `grace`. Waits until each is over, at most `grace` twice,
// continuing every keeper each tick; true when all were. From then on no run
// starts. For the application's shutdown. Should the host end or run another
// program with a run still there, that run's keeper ends it all the same.
bool end_all_children(std::chrono::milliseconds grace);

}  // namespace morv::process
