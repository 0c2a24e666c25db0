#pragma once
// Serves the embedded assets on the app's own secure scheme.
#include "host/config.hpp"

#include <webkit/webkit.h>

namespace morv::window {

// `config` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AppConfig& config);

}  // namespace morv::window
