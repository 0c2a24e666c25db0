#pragma once
// One child process with piped standard streams. The input is written while
// both outputs are drained in one poll loop, so neither side can stall the
// other. SIGPIPE is blocked on the calling thread for the run, so a closed
// pipe is an EPIPE error.
#include "src/lib/result.hpp"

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
};

struct Finished {
  bool failed = false;  // a status other than 0, or ended by a signal
  std::string out;
  std::string err;
};

struct NotStarted {};

// Ends up in exactly one of the three; a Failure is an error of our own pipe
// handling. The child never outlives the call.
using ProcessEnd = std::variant<Finished, NotStarted, Failure>;

ProcessEnd run_piped(const ProcessSpec& launch, std::string_view input);

// Runs `program` with `args`, output to /dev/null, inheriting everything else;
// true when it started and exited with status 0.
bool exits_cleanly(const std::string& program, const std::vector<std::string>& args);

// Owns a started child: ends and reaps it unless it was waited for.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  // Waits for the exit; false (errno set) when waiting fails.
  bool wait(int& status);

 private:
  pid_t pid_;
  bool reaped_ = false;
};

}  // namespace morv::art
