#pragma once
// One child process with piped standard streams (see child.hpp for how it is
// started and kept in reach). The input is written while both outputs are
// drained in one poll loop, so neither side can stall the other. Once the
// child has exited, or its time is up, what is left of its run gets SIGTERM,
// then SIGKILL after a grace: nothing it started can hold the run open or
// outlive it. SIGPIPE is blocked on the calling thread for the run, so a
// closed pipe is an EPIPE error.
#include "process/child.hpp"
#include "base/result.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morv::process {

// What to run, and how much of the run to keep.
struct Launch {
  std::string program;  // looked up on the program's own PATH
  std::vector<std::string> args;
  std::filesystem::path cwd;
  std::vector<std::string> env;  // NAME=value entries, the whole environment
  std::chrono::milliseconds time_limit{0};  // the run is ended once it has taken this long
  std::size_t err_keep = 0;  // how many of the last bytes of standard error are kept
  std::size_t out_keep = 0;  // how many of the last bytes of standard output are kept
};

// How a run ended. Of each output stream only the end is kept, so a flood on
// either costs no memory.
struct ProcessEnd {
  bool started = true;     // false when the program could not be started at all
  int start_error = 0;     // why not, an errno
  bool failed = false;     // a status other than 0, or ended by a signal
  bool timed_out = false;  // ended by us at the time limit
  int status = 0;          // the program's wait status; 0 when it timed out and was never reported
  std::string err_tail;    // the last `err_keep` bytes of standard error
  std::string out_tail;    // the last `out_keep` bytes of standard output
};

// A failure of our own pipe handling: the step that failed and its errno.
struct RunFailure {
  enum Step { no_pipe, pipe_not_ready, cannot_wait, cannot_write_input, cannot_read, cannot_wait_for_end };
  Step step;
  int error;
};

// Fails only with an error of our own pipe handling. Nothing the child
// started outlives the call.
Result<ProcessEnd, RunFailure> run_piped(const Launch& launch, std::string_view input);

// The program's own environment as NAME=value entries.
std::vector<std::string> own_environment();

}  // namespace morv::process
