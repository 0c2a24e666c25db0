/*
 * Builds the compiled-in AppConfig: fixed identity and window values, with the version and update
 * channel taken from build settings. It also sets the allow-list of shell operations, the custom
 * scheme with its origin, and the assets the caller passes in.
 */
#include "host/config.hpp"

#include "host/build_settings.hpp"

namespace morv {

AppConfig build_config(AssetTable assets) {
  AppConfig config;
  config.identity = Identity{
      .product_name = "morvelta",
      .version = build_settings::version,
      .identifier = "app.morvelta.desktop",
      .package_name = "morvelta-desktop",
      .description = "morvelta デスクトップ版（Q1.9 の殻）",
      .authors = {"morvelta developers"},
  };
  config.window = WindowConfig{
      .label = "main",
      .url = "index.html",
      .title = "morvelta",
      .width = 1320,
      .height = 860,
      .min_width = 900,
      .min_height = 600,
      .icon_name = "app.morvelta.desktop",
  };
  // The version, the updater's check and install and the process restart.
  config.allowed_operations = {"app_version", "plugin:updater|check", "plugin:updater|download_and_install",
                               "plugin:updater|progress", "plugin:updater|restored", "plugin:process|restart"};
  config.update = UpdateChannel{
      .endpoint = build_settings::update_endpoint,
      .pubkey = build_settings::update_pubkey,
  };
  config.scheme = "morvelta-app";
  // The origin is the scheme followed by "://app/".
  config.origin = "morvelta-app://app/";
  config.assets = assets;
  return config;
}

}  // namespace morv
