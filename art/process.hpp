#pragma once
// One child process with piped standard streams (see child.hpp for how it is
// started and kept in reach). The input is written while both outputs are
// drained in one poll loop, so neither side can stall the other. Once the
// child has exited, or its time is up, what is left of its run is ended:
// nothing it started can hold the run open. SIGPIPE is blocked on the calling
// thread for the run, so a closed pipe is an EPIPE error.
#include "art/child.hpp"
#include "base/result.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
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

// How a run ended. Standard output is read and dropped; of standard error
// only the end is kept, so a flood on either stream costs no memory.
struct ProcessEnd {
  bool started = true;     // false when the program could not be started at all
  bool failed = false;     // a status other than 0, or ended by a signal
  bool timed_out = false;  // ended by us at the time limit
  std::string err_tail;    // the last `err_keep` bytes of standard error
};

// Fails only with an error of our own pipe handling. Nothing the child
// started outlives the call.
Result<ProcessEnd, std::string> run_piped(const ProcessSpec& launch, std::string_view input);

}  // namespace morv::art
