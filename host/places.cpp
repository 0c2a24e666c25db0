/*
 * Lays out the application's paths under one data directory. The agent's home is `home`/.codex, or
 * data_dir/codex when no home is known, and it holds the sessions and work directories.
 */
#include "host/places.hpp"

namespace morv {

AppPlaces app_places(const std::filesystem::path& data_dir,
                     const std::optional<std::filesystem::path>& home) {
  auto codex_home = home ? *home / ".codex" : data_dir / "codex";
  return AppPlaces{
      .data_dir = data_dir,
      .store_path = data_dir / "events.sqlite3",
      .art =
          ArtPaths{
              .art_dir = data_dir / "art",
              .sessions_dir = codex_home / "sessions",
              .work_dir = codex_home / "morvelta-work",
          },
      .web_data_dir = data_dir / "webview",
  };
}

}  // namespace morv
