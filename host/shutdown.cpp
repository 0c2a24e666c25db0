#include "host/shutdown.hpp"

#include "host/texts.hpp"
#include "process/child.hpp"
#include "text/fill.hpp"
#include "updater/updater.hpp"

#include <iostream>
#include <string>

namespace morv {

void shut_down(std::unique_ptr<Bridge> bridge, GTaskWorker& worker, std::unique_ptr<HostState> state) {
  process::end_all_children(kAgentGrace);
  bridge.reset();
  if (worker.wait_idle(kJobGrace)) {
    state.reset();
  } else {
    // A job still holds the state; the process ends (or is replaced) anyway.
    static_cast<void>(state.release());
  }
}

int restart_into(const std::filesystem::path& executable) {
  const std::string why = updater::exec_program(executable);
  std::cerr << text::fill(host_texts::kRestartFailed, {{"why", why}}) << std::endl;
  return 1;
}

}  // namespace morv
