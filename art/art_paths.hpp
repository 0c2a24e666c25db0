#pragma once
#include <filesystem>

namespace morv {

// Fixed at set-up: where images are stored, where the agent writes its session
// records, and the agent's working directory.
struct ArtPaths {
  std::filesystem::path art_dir;
  std::filesystem::path sessions_dir;
  std::filesystem::path work_dir;
};

}  // namespace morv
