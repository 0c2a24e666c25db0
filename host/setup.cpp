/*
 * Prepares the host in a fixed order. It resolves the per-user paths through a PathResolver,
 * creates the private data directory, opens the SQLite event store and creates the art directory.
 * It then wraps the store, its path, the art paths and the updater settings into a HostState. A
 * failing step stops the chain and comes back as a text, so no later step runs on a directory that
 * was never made.
 */
#include "host/setup.hpp"

#include "host/texts.hpp"
#include "store/sqlite_event_store.hpp"
#include "store/store_error.hpp"
#include "text/fill.hpp"

#include <glib.h>

#include <cerrno>
#include <cstring>

namespace morv {

PathResolver system_paths() {
  return PathResolver{
      .user_data_dir = []() -> std::optional<std::filesystem::path> {
        const char* dir = g_get_user_data_dir();
        // A null or empty answer from GLib counts as unknown, so no path is ever built from an
        // empty string.
        if (!dir || !*dir) return std::nullopt;
        return std::filesystem::path(dir);
      },
      .home_dir = []() -> std::optional<std::filesystem::path> {
        const char* dir = g_get_home_dir();
        if (!dir || !*dir) return std::nullopt;
        return std::filesystem::path(dir);
      },
  };
}

Result<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) {
    // errno is copied at once, before building the message can overwrite it.
    int error = errno;
    return text::fill(host_texts::kNoFolder, {{"path", dir.string()}, {"why", std::strerror(error)}});
  }
  return {};
}

std::optional<AppPlaces> resolve_places(const std::string& identifier, const PathResolver& resolver) {
  auto base = resolver.user_data_dir();
  if (!base) return std::nullopt;
  return app_places(*base / identifier, resolver.home_dir());
}

namespace {

Result<SqliteEventStore, std::string> set_up(const AppPlaces& places) {
  // The store file lives in data_dir, so that directory must exist before the store is opened.
  if (auto made = make_private_dir(places.data_dir); !made) return std::move(made).error();

  auto store = SqliteEventStore::open(places.store_path.string());
  if (!store) return store_error_text(store.error());

  if (auto made = make_private_dir(places.art.art_dir); !made) return std::move(made).error();
  return std::move(store).value();
}

}  // namespace

Result<Prepared, std::string> run_setup(const std::string& identifier, const PathResolver& resolver) {
  auto places = resolve_places(identifier, resolver);
  if (!places) return std::string(host_texts::kNoDataDir);
  auto store = set_up(*places);
  if (!store) return std::move(store).error();
  return Prepared{std::move(*places), std::move(store).value()};
}

updater::Settings update_settings(const AppConfig& config, RestartRequest restart) {
  return updater::Settings{
      .endpoint = config.update.endpoint,
      .pubkey = config.update.pubkey,
      .current_version = config.identity.version,
      .restart = std::move(restart),
      .program = config.identity.product_name,
  };
}

Result<HostSetup, std::string> set_up_host(const AppConfig& config, const PathResolver& resolver,
                                           RestartRequest restart) {
  auto prepared = run_setup(config.identity.identifier, resolver);
  if (!prepared) return std::move(prepared).error();
  // places is moved only after the state has copied the store path and the art paths out of it.
  AppPlaces& places = prepared.value().places;
  auto state = std::make_unique<HostState>(std::move(prepared.value().store), StorePath{places.store_path},
                                           places.art, update_settings(config, std::move(restart)));
  return HostSetup{std::move(places), std::move(state)};
}

}  // namespace morv
