#pragma once
// The program's end in the page: the key presses handed to it go in first, a
// call at a time while it still takes more, then it records what it holds.
#include <webkit/webkit.h>

#include <chrono>
#include <functional>

namespace morv::window {

struct SettleTimes {
  // How long the page may go without taking a key, or a call without an answer.
  std::chrono::milliseconds grace;
  // How long the page may take keys in all before it records what it holds.
  std::chrono::milliseconds bound;
};

// The arguments of a call that waits up to `wait` for the page to have taken
// `keys` presses (`keys` and `wait`, as the bridge's script reads them).
GVariant* keys_wait_args(double keys, std::chrono::milliseconds wait);

// Has `view`'s page take the `handed` key presses for as long as it takes
// more within `times.grace` and up to `times.bound`, then record what it
// holds (a line being typed, appends under way); calls `done` once: when the
// page has recorded, or when a call has gone unanswered for its time.
void settle_page_in(WebKitWebView* view, double handed, SettleTimes times, std::function<void()> done);

}  // namespace morv::window
