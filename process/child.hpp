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

  // Kills every process of the run and returns once none is left.
  void end_rest();

  // Ends the rest of the run and gives the program's exit status; false (errno
  // set) when it is not known.
  bool wait(int& status);

 private:
  Child(pid_t keeper, Fd link) : keeper_(keeper), link_(std::move(link)) {}

  // Takes the keeper's report of the program's exit, when it has come.
  void take_report();

  pid_t keeper_;
  Fd link_;  // the host's end of the socket pair with the keeper
  std::optional<int> status_;  // the program's wait status once reported
  bool keeper_gone_ = false;    // the link ended: no report comes any more
  bool reaped_ = false;
};

// Ends every run started here: SIGTERM to every process of each run, upon
// which its program ends and its run ends the rest; SIGKILL to all of a run
// still there after `grace`. Waits until each is over, at most `grace` twice;
// true when all were. From then on no run starts. For the application's
// shutdown. Should the host end or run another program with a run still
// there, that run's keeper ends it all the same.
bool end_all_children(std::chrono::milliseconds grace);

}  // namespace morv::process
