#pragma once
// The updater's and the process's operations as the page calls them (they sit
// on the shell's allow-list):
//   plugin:updater|check                {timeout?: ms}  -> null | update handle
//   plugin:updater|download_and_install {rid}           -> null, once installed
//   plugin:updater|progress             {}              -> the queued progress events
//   plugin:updater|restored             {}              -> whether an update that did not start was undone
//   plugin:process|restart              {}              -> null, then the application restarts
// Each is one call of the Updater; check and install block on the network, so
// the table runs them on a worker.
#include "updater/updater.hpp"

namespace morv::commands {

struct CheckArgs {
  // At least 1 ms, since curl reads anything shorter as no limit at all.
  static constexpr double kMinTimeoutMs = 1;
  static constexpr double kMaxTimeoutMs = 10 * 60 * 1000;
  long timeout_ms = 20000;
};

}  // namespace morv::commands
