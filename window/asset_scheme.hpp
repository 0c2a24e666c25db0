#pragma once
// Serves the embedded assets on the app's own secure scheme, and the large
// answers waiting for the page's fetch.
#include "host/answer_tickets.hpp"
#include "host/config.hpp"

#include <webkit/webkit.h>

namespace morv::window {

// `config` and `answers` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AppConfig& config, AnswerTickets& answers);

}  // namespace morv::window
