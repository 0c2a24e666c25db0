#pragma once
// The program's end in the page: the key presses handed to it go in first, a
// call at a time while it still takes more, then it records what it holds.
#include <webkit/webkit.h>

#include <chrono>
#include <functional>

namespace morv::window {

// Has `view`'s page take the `handed` key presses, within `first_wait` and
// then `limit` more for as long as each wait brings some, then record what it
// holds (a line being typed, appends under way); calls `done` once: when the
// page has recorded, or when a call has gone unanswered for its time.
void settle_page_in(WebKitWebView* view, double handed, std::chrono::milliseconds first_wait,
                    std::chrono::milliseconds limit, std::function<void()> done);

}  // namespace morv::window
