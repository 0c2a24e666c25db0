#pragma once
// One child process with piped standard streams, in a process group of its
// own. The input is written while both outputs are drained in one poll loop,
// so neither side can stall the other. Once the child has exited, or its time
// is up, what is left of its group is ended: nothing it started can hold the
// run open. SIGPIPE is blocked on the calling thread for the run, so a closed
// pipe is an EPIPE error.
#include "base/result.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>
#include <vector>

namespace morv::art {

struct ProcessSpec {
  std::string program;  // looked up on the program's own PATH
  std::vector<std::string> args;
  std::filesystem::path cwd;
  std::vector<std::string> env;  // NAME=value entries, the whole environment
  std::chrono::milliseconds time_limit{0};  // the group is ended once the run has taken this long
  std::size_t err_keep = 0;  // how many of the last bytes of standard error are kept
};

// Standard output is read and dropped; of standard error only the end is kept,
// so a flood on either stream costs no memory.
struct Finished {
  bool failed = false;     // a status other than 0, or ended by a signal
  bool timed_out = false;  // ended by us at the time limit
  std::string err_tail;    // the last `err_keep` bytes of standard error
};

struct NotStarted {};

// Ends up in exactly one of the three; the text is an error of our own pipe
// handling. The child never outlives the call.
using ProcessEnd = std::variant<Finished, NotStarted, std::string>;

ProcessEnd run_piped(const ProcessSpec& launch, std::string_view input);

// Runs `program` with `args`, output to /dev/null, inheriting everything else;
// true when it started and exited with status 0.
bool exits_cleanly(const std::string& program, const std::vector<std::string>& args);

// Ends every child started here (the whole group of one that leads its own):
// SIGTERM, then SIGKILL after `grace`. Waits until each is reaped by its run,
// at most `grace` twice; true when all were. From then on no child starts.
// For the application's shutdown.
bool end_all_children(std::chrono::milliseconds grace);

// Owns a started child: ends it, with its whole group when it leads one, and
// reaps it unless it was waited for.
class Child {
 public:
  Child(pid_t pid, bool leads_group) : pid_(pid), leads_group_(leads_group) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  // True once the child has exited. It stays unreaped until `wait`, so the id
  // of its group cannot pass to another group meanwhile.
  bool exited() const;

  // Sends `signal` to every process of the child's group.
  void signal_group(int signal) const;

  // Waits for the exit; false (errno set) when waiting fails.
  bool wait(int& status);

 private:
  pid_t pid_;
  bool leads_group_;
  bool reaped_ = false;
};

}  // namespace morv::art
