#pragma once
// One started agent process and the registry of those still running, so that
// shutdown can end them. A child gets exactly the three standard streams it is
// given and nothing else of the host's, leads a process group of its own and
// carries its run's mark in its environment. The host is a child subreaper:
// a descendant that leaves the group (a new session, say) stays the host's
// descendant, is found by its mark and is ended and reaped with the run.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace morv::art {

class Child {
 public:
  // Starts `program` (looked up on the program's own PATH) with `args`, in
  // `cwd`, with the environment `env` and `streams` as its descriptors 0, 1
  // and 2. Null when nothing started: no such program, a failed exec, or
  // shutdown has begun.
  static std::unique_ptr<Child> start(const std::string& program, const std::vector<std::string>& args,
                                      const std::filesystem::path& cwd, const std::vector<std::string>& env,
                                      const std::array<int, 3>& streams);

  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Ends whatever is left of the run and reaps the child unless it was waited for.
  ~Child();

  pid_t pid() const { return pid_; }

  // True once the child has exited. It stays unreaped until `wait`, so the id
  // of its group cannot pass to another group meanwhile.
  bool exited() const;

  // Sends `signal` to the child's group and to every other process of its run.
  void signal_all(int signal);

  // Notes the processes the run has started so far, so that one that leaves
  // the group and exits on its own is still reaped.
  void track();

  // Kills every process of the run other than the child, until none is left,
  // and reaps those the host adopted.
  void end_rest();

  // Waits for the child's exit; false (errno set) when waiting fails.
  bool wait(int& status);

 private:
  Child(pid_t pid, std::string mark) : pid_(pid), mark_(std::move(mark)) {}

  pid_t pid_;
  std::string mark_;     // the run's NAME=value entry in its environment
  std::set<pid_t> seen_;  // processes of the run other than the child, to be reaped
  bool reaped_ = false;
};

// Ends every child started here, with every process of its run: SIGTERM to
// its group, upon which its run ends the rest; SIGKILL to all of a run still
// there after `grace`. Waits until each is reaped by its run, at most
// `grace` twice; true when all were. From then on no child starts. For the
// application's shutdown.
bool end_all_children(std::chrono::milliseconds grace);

}  // namespace morv::art
