#pragma once
// A press of the pointer never overtakes the keys typed before it. WebKit
// queues the view's key and pointer events apart, so a press right after a
// burst reached the page before the keys: the field's editing ended without
// them, and they went to what was pressed. A press that comes while the page
// may still be taking keys is held, with everything after it, until the page
// has taken the keys handed to it before the press (or takes none for a
// while), then handed on in the order it came.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace morv::window {

class InputOrder {
 public:
  InputOrder() = default;
  ~InputOrder();
  InputOrder(const InputOrder&) = delete;
  InputOrder& operator=(const InputOrder&) = delete;

  // Orders what reaches `view` after the `handed()` keys, giving the page
  // `grace` to take each key; before any other controller sees the events.
  void watch(WebKitWebView* view, std::function<double()> handed, std::chrono::milliseconds grace);
  // A new document counts the keys it takes from nothing.
  void restart() { taken_ = 0; }

 private:
  struct Asked;
  static gboolean on_event(GtkEventControllerLegacy* controller, GdkEvent* event, gpointer self);
  static void answered(GObject* view, GAsyncResult* result, gpointer asked);
  void ask_page();
  void stop_asking();
  void hand_on();

  WebKitWebView* view_ = nullptr;
  GtkEventController* controller_ = nullptr;  // the view's, while it lives
  // Cleared as this goes, so that an answer still to come touches nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  unsigned asking_ = 0;  // the question under way, or 0
  unsigned asked_ = 0;   // how many were asked
  guint give_up_ = 0;
  std::function<double()> handed_;
  std::chrono::milliseconds grace_{0};
  double taken_ = 0;   // the keys the page last said it had taken
  double before_ = 0;  // the keys handed before the held press
  std::deque<GdkEvent*> held_;
  std::deque<GdkEvent*> handing_;  // put back on the display, on their way through again
};

}  // namespace morv::window
