#pragma once
// Building the configuration on its own named thread with an 8 MiB stack, as
// the start-up does before the window shell runs.
#include "host/config.hpp"

#include <optional>
#include <string>
#include <variant>

namespace morv {

inline constexpr std::size_t kConfigStackBytes = 8u * 1024u * 1024u;
inline constexpr const char* kConfigThreadName = "gen-app-context";  // at most 15 bytes

struct ThreadStartError {
  std::string text;
};
struct BuildError {
  std::string text;
};

using ConfigOutcome = std::variant<AppConfig, ThreadStartError, BuildError>;

ConfigOutcome build_config_on_thread(AssetTable assets);

// Start-up failure texts and statuses.
inline constexpr const char* kStartFailed = "morvelta を起動できませんでした";
inline constexpr int kConfigBuildStatus = 101;

}  // namespace morv
