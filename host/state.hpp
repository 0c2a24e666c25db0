#pragma once
// The host's long-lived values: made once at set-up and only read afterwards
// (the store and the updater carry their own locks). A command takes what it
// needs from here, so a value it could lack is a compile error, not a reply.
#include "art/art_paths.hpp"
#include "host/places.hpp"
#include "store/sqlite_event_store.hpp"
#include "updater/updater.hpp"

#include <utility>

namespace morv {

struct HostState {
  HostState(SqliteEventStore opened, StorePath path, ArtPaths art_paths, updater::Settings updater_settings)
      : store(std::move(opened)),
        store_path(std::move(path)),
        art(std::move(art_paths)),
        updater(std::move(updater_settings)) {}

  SqliteEventStore store;
  const StorePath store_path;
  const ArtPaths art;
  updater::Updater updater;
};

}  // namespace morv
