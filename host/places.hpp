#pragma once
// Where every file of the application lives on disk.
#include "art/art_paths.hpp"

#include <filesystem>
#include <optional>

namespace morv {

struct StorePath {
  std::filesystem::path path;
};

struct AppPlaces {
  std::filesystem::path data_dir;
  std::filesystem::path store_path;  // data_dir / "events.sqlite3"
  ArtPaths art;
  std::filesystem::path web_data_dir;  // the web view's local storage and the like
};

// `home` empty when no home directory is known: the agent's home then falls
// back into the application-data directory.
AppPlaces app_places(const std::filesystem::path& data_dir,
                     const std::optional<std::filesystem::path>& home);

}  // namespace morv
