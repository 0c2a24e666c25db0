#pragma once
// The set-up hook: makes the application's directories and opens the event
// store every command relies on. Runs once, on the main thread, before any
// command is served.
#include "host/places.hpp"
#include "base/result.hpp"
#include "store/sqlite_event_store.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace morv {

// The per-user directories the operating system knows of.
struct PathResolver {
  // The base for application data (the identifier is joined to it); nothing
  // when it cannot be determined.
  std::function<std::optional<std::filesystem::path>()> user_data_dir;
  std::function<std::optional<std::filesystem::path>()> home_dir;
};

// GLib's answers: the XDG data directory and the home directory.
PathResolver system_paths();

// The application's places under the user's data directory (the identifier
// joined to it); nothing when that directory cannot be determined.
std::optional<AppPlaces> resolve_places(const std::string& identifier, const PathResolver& resolver);

// What set-up made: the places, and the store opened on them.
struct Prepared {
  AppPlaces places;
  SqliteEventStore store;
};

// The program's one set-up: the places under the user's data directory made
// and the store opened, or the failing step's text.
Result<Prepared, std::string> run_setup(const std::string& identifier, const PathResolver& resolver);

// Creates `dir` and its missing parents, private to the user; an existing
// directory counts as success.
Result<void, std::string> make_private_dir(const std::filesystem::path& dir);

}  // namespace morv
