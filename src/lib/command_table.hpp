#pragma once
// The table of the eight commands the page may call. Platform-neutral: the
// window layer hands it a worker that runs blocking jobs off the main thread
// and delivers their answers back on it.
#include "src/lib/result.hpp"
#include "src/lib/state.hpp"

#include <functional>
#include <span>
#include <string_view>

namespace morv {

// Called exactly once per handled call, on the main thread.
using Reply = std::function<void(Result<Json>)>;
// A command's reply, which may also be JSON text that goes out as written.
using Respond = std::function<void(Result<Answer>)>;

class Worker {
 public:
  virtual ~Worker() = default;
  // Runs `job` on a blocking worker thread, then `reply` with its answer on the
  // main thread. An exception escaping `job` becomes a rejection text.
  virtual void spawn(std::function<Result<Json>()> job, Reply reply) = 0;
};

struct CommandContext {
  const StateRegistry& state;
  Worker& worker;
};

// False (and `reply` untouched) when `name` is none of the commands; names
// are compared exactly. Every other outcome, thrown exceptions included,
// reaches `reply`.
bool dispatch_command(std::string_view name, const Json& args, CommandContext context, Respond reply);

std::span<const std::string_view> command_names();

}  // namespace morv
