#pragma once
// The host's end of the page bridge: one message text in, one reply envelope
// out. Platform-neutral; the window layer only moves the texts.
#include "host/command_table.hpp"
#include "host/config.hpp"
#include "host/envelope.hpp"
#include "text/json_nesting.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace morv {

// Calls nested deeper than this are refused before they are parsed.
inline constexpr std::size_t kMaxMessageDepth = kMaxJsonNesting;

class Bridge {
 public:
  Bridge(const AppConfig& config, HostState& state, Worker& worker)
      : config_(config), state_(state), worker_(worker) {}

  // `send` gets the envelope exactly once, now or later on the main thread.
  void handle(std::string_view message, std::function<void(Envelope)> send);
  // The same, with the envelope joined into one text.
  void handle(std::string_view message, std::function<void(std::string)> send);

 private:
  const AppConfig& config_;
  HostState& state_;
  Worker& worker_;
};

// True when `uri` is a document of the app's own origin ("scheme://host/…").
bool is_app_uri(std::string_view uri, std::string_view origin);

enum class Navigation { allow, open_outside, refuse };

// Where a navigation of the window may go: its own origin, an empty frame, or,
// for a link the author followed, the system browser; nowhere else.
Navigation judge_navigation(std::string_view uri, std::string_view origin, bool followed_link);

std::string refused_origin_text(std::string_view uri);

}  // namespace morv
