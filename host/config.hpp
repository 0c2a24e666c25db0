#pragma once
// Everything the program is configured with, compiled in: identity, the one
// window, the allow-list of the shell's own operations, the update channel and
// the embedded assets. Nothing is read from a file or the environment.
#include "host/assets.hpp"

#include <string>
#include <vector>

namespace morv {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;  // names the application-data directory
  std::string package_name;
  std::string description;
  std::vector<std::string> authors;
};

struct WindowConfig {
  std::string label;
  std::string url;  // key of the embedded page
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  std::string icon_name;  // looked up among the compiled-in icons
};

struct UpdateChannel {
  std::string endpoint;  // template with {{target}}, {{arch}}, {{current_version}}
  std::string pubkey;    // Base64 of a minisign public-key file
};

struct AppConfig {
  Identity identity;
  WindowConfig window;
  // The shell's own operations the page may call, besides the command table.
  std::vector<std::string> allowed_operations;
  UpdateChannel update;
  std::string scheme;  // the custom scheme serving the assets
  std::string origin;  // scheme://host/ every served page lives under
  AssetTable assets;
};

AppConfig build_config(AssetTable assets);

}  // namespace morv
