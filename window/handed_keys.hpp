#pragma once
// The key presses the window hands to the web view, each counted once: the
// program's end waits for the page to take them.
#include <gtk/gtk.h>

#include <deque>

namespace morv::window {

class HandedKeys {
 public:
  HandedKeys() = default;
  ~HandedKeys();
  HandedKeys(const HandedKeys&) = delete;
  HandedKeys& operator=(const HandedKeys&) = delete;

  // Counts the presses on their way down to `view`, before it takes them; what
  // the app's own shortcuts (Ctrl+Q) take never gets there, nor to the page.
  void watch(GtkWidget* view);
  // A new document counts the keys it takes from nothing.
  void restart() { handed_ = 0; }
  double handed() const { return handed_; }

 private:
  static gboolean on_key(GtkEventControllerKey* controller, guint, guint, GdkModifierType, gpointer self);

  GtkEventController* controller_ = nullptr;  // the view's, while it lives
  double handed_ = 0;
  // The latest presses counted, each held so that no other event takes its
  // address: WebKit puts a press the page did not take back on the display
  // (for the window's own shortcuts), and it passes here a second time.
  std::deque<GdkEvent*> counted_;
};

}  // namespace morv::window
