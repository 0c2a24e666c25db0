#pragma once
// The set-up hook: makes the application's directories, opens the event
// store every command relies on and makes the host's state on them. Runs
// once, on the main thread, before any command is served.
#include "host/config.hpp"
#include "host/places.hpp"
#include "host/state.hpp"
#include "base/result.hpp"
#include "store/sqlite_event_store.hpp"
#include "updater/updater.hpp"

#include <filesystem>
#include <functional>
#include <memory>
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

// Asks the application to end and to run `executable` in its place once
// everything is closed; fails with why when it will not. Only the window can
// end its loop, so it is the window's to give.
using RestartRequest = decltype(updater::Settings::restart);

// The updater as the configuration sets it up: the update channel, the
// running version and the program's name; its restart asks `restart`.
updater::Settings update_settings(const AppConfig& config, RestartRequest restart);

// What the host runs on: the places set-up made, and the state on them that
// every command takes.
struct HostSetup {
  AppPlaces places;
  std::unique_ptr<HostState> state;
};

// The program's set-up (`run_setup`) and the host's state on it, or the
// failing step's text.
Result<HostSetup, std::string> set_up_host(const AppConfig& config, const PathResolver& resolver,
                                           RestartRequest restart);

// Creates `dir` and its missing parents, private to the user; an existing
// directory counts as success.
Result<void, std::string> make_private_dir(const std::filesystem::path& dir);

}  // namespace morv
