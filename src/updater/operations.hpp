#pragma once
// The updater's and the process's operations as the page calls them over the
// bridge (they sit on the shell's allow-list, beside the command table):
//   plugin:updater|check                {timeout?: ms}  -> null | update handle
//   plugin:updater|download_and_install {rid}           -> null, once installed
//   plugin:updater|progress             {}              -> the queued progress events
//   plugin:process|restart              {}              -> never answers unless it fails
#include "src/lib/command_table.hpp"
#include "src/updater/updater.hpp"

#include <span>
#include <string_view>

namespace morv::updater {

std::span<const std::string_view> operation_names();

// False (and `reply` untouched) when `name` is none of the operations. Network
// work runs on `worker`; `updater` null answers that there is no updater.
bool dispatch_operation(std::string_view name, const Json& args, Updater* updater, Worker& worker,
                        const Reply& reply);

}  // namespace morv::updater
