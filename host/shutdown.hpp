#pragma once
// The host's end: what still runs is ended in the order that lets each part
// finish, and a restart runs the new program once everything is closed.
#include "host/bridge.hpp"
#include "host/gtask_worker.hpp"
#include "host/state.hpp"

#include <chrono>
#include <filesystem>
#include <memory>

namespace morv {

// How long the agents, then the worker's jobs, get to end.
inline constexpr auto kAgentGrace = std::chrono::milliseconds(3000);
inline constexpr auto kJobGrace = std::chrono::milliseconds(5000);

// Ends what still runs once the loop is over: the agents (their runs are what
// the worker's jobs wait on), then the jobs, then the state with the store.
void shut_down(std::unique_ptr<Bridge> bridge, GTaskWorker& worker, std::unique_ptr<HostState> state);

// The processes this image got from the one it replaced (WebKit's helpers of a
// restarted window end only once the replacing exec closed their sockets):
// the loop reaps each as it ends.
void reap_inherited_children();

// Runs this program again in this process's place, with the arguments it was
// started with. Returns only when that failed, with the exit status, once it
// has said why on standard error.
int start_again();

// Runs `executable` in this process's place. Returns only when that failed,
// with the exit status, once it has said why on standard error.
int restart_into(const std::filesystem::path& executable);

}  // namespace morv
