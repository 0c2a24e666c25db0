#pragma once
// The one window: a GTK window holding the web view that shows the embedded
// interface, with the bridge's message handler and the navigation guard.
#include "host/answer_tickets.hpp"
#include "host/bridge.hpp"
#include "host/config.hpp"
#include "host/places.hpp"
#include "window/handed_keys.hpp"
#include "window/input_order.hpp"
#include "window/page_settle.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace morv::window {

class HostWindow {
 public:
  HostWindow(GtkApplication* app, const AppConfig& config);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // Adds the web view (its website data kept under `places`) wired to `bridge`,
  // large answers handed to the page through `answers`; both must outlive the
  // window.
  WebKitWebView* attach_view(const AppPlaces& places, Bridge& bridge, AnswerTickets& answers);
  void load();
  void present();
  void close();
  // Takes the window off the screen, has the page take the keys handed to it
  // (as long as it still takes more, within `times`), then record what it
  // still holds (a line being typed, appends under way); calls `done` once:
  // when the page has recorded, or when a call into it went unanswered.
  void settle_page(SettleTimes times, std::function<void()> done);
  // How long the page may go without taking a key that a press waits for.
  void order_input(std::chrono::milliseconds grace);
  // A close asked by the window manager calls `asked` instead of closing.
  void on_close_request(std::function<void()> asked);

  struct Late;

 private:
  const AppConfig& config_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  Bridge* bridge_ = nullptr;
  std::string caller_key_;  // known only to the script in the app's top document
  std::shared_ptr<Late> late_;  // shared with the calls still to be answered
  std::function<void()> close_asked_;
  HandedKeys keys_;
  InputOrder order_;
  guint settle_idle_ = 0;

  void ask_page_to_settle(SettleTimes times, std::function<void()> done);
  void leave_screen();

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_close(GtkWindow*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
};

}  // namespace morv::window
