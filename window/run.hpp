#pragma once
// The program's start: builds the configuration, runs the window shell and the
// set-up hook, and serves the page until the application quits.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>

namespace morv::window {

struct Hooks {
  // Called once the web view exists and before the page loads (test builds
  // use it to watch the page).
  std::function<void(WebKitWebView*, GApplication*)> on_view;
};

// The process's exit status: 0 after a normal quit, non-zero after a failed
// start (101 when the configuration cannot be built).
int run(const Hooks& hooks = {});

}  // namespace morv::window
