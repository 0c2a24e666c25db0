#pragma once
// The one table of everything the page may call: the eight commands and the
// shell's own operations on the allow-list (the version, the updater's and the
// restart). Platform-neutral: the window layer hands it a worker that runs
// blocking jobs off the main thread and delivers their answers back on it.
#include "host/answer.hpp"
#include "host/config.hpp"
#include "host/state.hpp"

#include <functional>
#include <span>
#include <string_view>

namespace morv {

// A command's reply, called exactly once per handled call, on the main thread.
using Respond = std::function<void(Result<Answer, Failure>)>;

class Worker {
 public:
  virtual ~Worker() = default;
  // Runs `job` on a blocking worker thread, then `reply` with its answer, as
  // the job made it, on the main thread. An exception escaping `job` becomes a
  // rejection text.
  virtual void spawn(std::function<Result<Answer, Failure>()> job, Respond reply) = 0;
};

struct CommandContext {
  HostState& state;
  Worker& worker;
  // Grants the shell's own operations it lists; without it only the eight
  // commands are served.
  const AppConfig* config = nullptr;
};

// Answers every call exactly once, now or later on the main thread: an unknown
// name (names are compared exactly), bad arguments and thrown exceptions
// become rejections.
void dispatch(std::string_view name, const Json& args, CommandContext context, Respond reply);

// The eight commands, and the shell's operations that the allow-list may grant.
std::span<const std::string_view> command_names();
std::span<const std::string_view> shell_operation_names();

}  // namespace morv
