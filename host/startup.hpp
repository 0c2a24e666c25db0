#pragma once
// Building the configuration on its own named thread with an 8 MiB stack, as
// the start-up does before the window shell runs.
#include "host/config.hpp"

#include "base/result.hpp"

#include <string>

namespace morv {

inline constexpr std::size_t kConfigStackBytes = 8u * 1024u * 1024u;
inline constexpr const char* kConfigThreadName = "gen-app-context";  // at most 15 bytes

// Start-up failure statuses.
inline constexpr int kThreadStartStatus = 1;
inline constexpr int kConfigBuildStatus = 101;

// Why the configuration was not built, and the status the program ends with.
struct StartError {
  std::string text;
  int status = kThreadStartStatus;
};

Result<AppConfig, StartError> build_config_on_thread(AssetTable assets);

}  // namespace morv
