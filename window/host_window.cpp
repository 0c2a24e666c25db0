#include "window/host_window.hpp"

#include "host/compositing.hpp"
#include "host/envelope.hpp"
#include "window/bridge_script.hpp"
#include "window/gl_renderer.hpp"
#include "window/page_settle.hpp"
#include "window/press_print.hpp"
#include "window/context_menu.hpp"
#include "window/texts.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace morv::window {

namespace {

// Late answers go to the page in a call of its own that carries only texts
// and numbers, made while the window still shows its view: the envelope, or
// the path the page fetches a large one from, or the paths of a large list's
// pages, one a line, and how many elements they hold.
constexpr const char* kDeliverLate = "window.__MORV_BRIDGE_ANSWER__(key, id, text, url, pages, count);";

void deliver_late(WebKitWebView* view, const std::string& key, double id, const std::string& text,
                  const std::string& url, const std::string& pages = {}, std::size_t count = 0) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&args, "{sv}", "key", g_variant_new_string(key.c_str()));
  g_variant_builder_add(&args, "{sv}", "id", g_variant_new_double(id));
  g_variant_builder_add(&args, "{sv}", "text", g_variant_new_string(text.c_str()));
  g_variant_builder_add(&args, "{sv}", "url", g_variant_new_string(url.c_str()));
  g_variant_builder_add(&args, "{sv}", "pages", g_variant_new_string(pages.c_str()));
  g_variant_builder_add(&args, "{sv}", "count", g_variant_new_double(static_cast<double>(count)));
  webkit_web_view_call_async_javascript_function(view, kDeliverLate, -1, g_variant_builder_end(&args), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

// Before the page's first load, which starts the web process: it paints as
// the environment it is started with says, and WebKit never starts compositing
// where it cannot.
void choose_compositing_for(WebKitWebView* view) {
  const char* setting = g_getenv(kCompositingSetting);
  const auto chosen = choose_compositing(setting ? std::optional<std::string_view>(setting) : std::nullopt, gl_renderer);
  if (chosen == Compositing::off) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  // WebKit has no setting for it, only its switch; an author's own value stays.
  if (chosen == Compositing::painted_on_processor) g_setenv(kProcessorPaintingSwitch, "1", FALSE);
}

}  // namespace

// What a late answer needs of the window; the window clears it as it goes.
struct HostWindow::Late {
  WebKitWebView* view = nullptr;
  std::string key;
  double next_id = 0;
  AnswerTickets* answers = nullptr;

  // A large envelope waits for the page's fetch: as a script-call argument it
  // would be copied and converted on its way, on the main thread.
  void deliver(double id, Envelope envelope) {
    if (!view) return;
    if (envelope.size() >= kLargeAnswer && answers) {
      if (envelope.pages.empty()) return deliver_late(view, key, id, "", answers->put(std::move(envelope)));
      // Each page under a ticket of its own; the page asks for them in turn.
      std::string lines;
      for (const auto& path : answers->put_each(std::move(envelope.pages))) {
        if (!lines.empty()) lines += '\n';
        lines += path;
      }
      return deliver_late(view, key, id, "", "", lines, envelope.elements);
    }
    deliver_late(view, key, id, std::move(envelope).joined(), "");
  }

  static constexpr std::size_t kLargeAnswer = 64 * 1024;
};

namespace {

// One page call. WebKit's script objects live only as long as the message
// handler runs (its shared script context is dropped and made anew while the
// window idles), so the handler always replies before it returns: with the
// envelope when it is ready, else with a number under which the envelope is
// delivered once it is. Sent exactly once; a call dropped unanswered still
// settles with a rejection.
class Call {
 public:
  explicit Call(std::shared_ptr<HostWindow::Late> late) : late_(std::move(late)), id_(late_->next_id++) {}
  ~Call() {
    if (!sent_) send(Envelope(envelope(Failure::text(window_texts::kNoAnswer))));
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  void send(Envelope envelope) {
    if (sent_) return;
    sent_ = true;
    if (in_handler_) {
      now_ = std::move(envelope);
    } else {
      late_->deliver(id_, std::move(envelope));
    }
  }

  // The handler's own reply, made before it returns. A large answer goes
  // the late way even when ready.
  JSCValue* reply_value(JSCContext* context) {
    in_handler_ = false;
    if (now_ && now_->size() < HostWindow::Late::kLargeAnswer) {
      return jsc_value_new_string(context, std::move(*now_).joined().c_str());
    }
    if (now_) late_->deliver(id_, std::move(*now_));
    return jsc_value_new_number(context, id_);
  }

 private:
  std::shared_ptr<HostWindow::Late> late_;
  double id_;
  bool in_handler_ = true;
  bool sent_ = false;
  std::optional<Envelope> now_;
};

}  // namespace

HostWindow::HostWindow(GtkApplication* app, const AppConfig& config)
    : config_(config), late_(std::make_shared<Late>()) {
  window_ = GTK_WINDOW(gtk_application_window_new(app));
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  gtk_window_set_title(window_, config.window.title.c_str());
  gtk_window_set_default_size(window_, config.window.width, config.window.height);
  gtk_window_set_icon_name(window_, config.window.icon_name.c_str());
}

HostWindow::~HostWindow() {
  // Disconnect first so that nothing calls back into this object while the
  // toolkit tears the widgets down.
  if (content_) {
    g_signal_handlers_disconnect_by_data(content_, this);
    g_object_unref(content_);
  }
  late_->view = nullptr;
  if (settle_idle_) g_source_remove(settle_idle_);
  if (window_) g_signal_handlers_disconnect_by_data(window_, this);
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&late_->view));
    view_ = nullptr;
  }
  close();
}

WebKitWebView* HostWindow::attach_view(const AppPlaces& places, Bridge& bridge, AnswerTickets& answers) {
  bridge_ = &bridge;
  caller_key_ = new_caller_key();
  late_->key = caller_key_;
  late_->answers = &answers;
  auto cache = std::string(g_get_user_cache_dir()) + "/" + config_.identity.identifier + "/webview";
  WebKitNetworkSession* session =
      webkit_network_session_new(places.web_data_dir.c_str(), cache.c_str());

  content_ = webkit_user_content_manager_new();
  std::string pattern = config_.origin + "*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(bridge_script(caller_key_).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);
  g_signal_connect(content_, "script-message-with-reply-received::morv", G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, "morv", nullptr);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_context_get_default(),
                                       "network-session", session, "user-content-manager", content_,
                                       nullptr));
  g_object_unref(session);
  choose_compositing_for(view_);
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&late_->view));
  late_->view = view_;
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  keys_.watch(GTK_WIDGET(view_));
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  handle_print_requests(view_);
  g_signal_connect(view_, "context-menu", G_CALLBACK(keep_editing_items), nullptr);
  gtk_widget_set_size_request(GTK_WIDGET(view_), config_.window.min_width, config_.window.min_height);
  gtk_window_set_child(window_, GTK_WIDGET(view_));
  return view_;
}

void HostWindow::load() {
  webkit_web_view_load_uri(view_, (config_.origin + config_.window.url).c_str());
}

void HostWindow::present() {
  if (window_) gtk_window_present(window_);
}

void HostWindow::close() {
  if (!window_) return;
  GtkWindow* window = window_;
  g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window_));
  window_ = nullptr;
  gtk_window_destroy(window);
}

namespace {

struct SettleAsked {
  HostWindow* window;
  SettleTimes times;
  std::function<void()> done;
};

}  // namespace

void HostWindow::settle_page(SettleTimes times, std::function<void()> done) {
  if (!view_) return done();
  // The keys the toolkit holds when the end comes (a signal comes by another
  // way, and a busy window hands them over late) reach the view first: it
  // hands each queued event over at a priority above this one's, and a
  // hidden window would drop them.
  settle_idle_ = g_idle_add_full(
      G_PRIORITY_DEFAULT + 1,
      [](gpointer data) {
        auto* asked = static_cast<SettleAsked*>(data);
        asked->window->settle_idle_ = 0;
        asked->window->leave_screen();
        asked->window->ask_page_to_settle(asked->times, std::move(asked->done));
        return G_SOURCE_REMOVE;
      },
      new SettleAsked{this, times, std::move(done)}, [](gpointer data) { delete static_cast<SettleAsked*>(data); });
}

void HostWindow::ask_page_to_settle(SettleTimes times, std::function<void()> done) {
  if (!view_) return done();
  settle_page_in(view_, keys_.handed(), times, std::move(done));
}

void HostWindow::order_input(std::chrono::milliseconds grace) {
  if (view_) order_.watch(view_, [this] { return keys_.handed(); }, grace);
}

void HostWindow::leave_screen() {
  if (!window_) return;
  gtk_widget_set_visible(GTK_WIDGET(window_), FALSE);
}

void HostWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* self = static_cast<HostWindow*>(data);
  self->keys_.restart();
  self->order_.restart();
}

void HostWindow::on_close_request(std::function<void()> asked) {
  close_asked_ = std::move(asked);
  if (window_) g_signal_connect(window_, "close-request", G_CALLBACK(on_close), this);
}

gboolean HostWindow::on_close(GtkWindow*, gpointer data) {
  auto* self = static_cast<HostWindow*>(data);
  if (!self->close_asked_) return FALSE;
  self->close_asked_();
  return TRUE;
}

gboolean HostWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                                WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<HostWindow*>(data);
  auto call = std::make_shared<Call>(self->late_);
  auto send = [call](Envelope envelope) { call->send(std::move(envelope)); };
  try {
    // Only the app's own top document may call: the window must show the
    // app's origin, and the call must carry the key that only the script of
    // that document holds (any frame reaches the handler itself).
    const char* uri = self->view_ ? webkit_web_view_get_uri(self->view_) : nullptr;
    std::string message;
    if (jsc_value_is_string(value)) {
      char* text = jsc_value_to_string(value);
      message = text ? text : "";
      g_free(text);
    }
    auto key = strip_caller_key(message, self->caller_key_);
    if (!uri || !is_app_uri(uri, self->config_.origin)) {
      send(Envelope(envelope(Failure::text(refused_origin_text(uri ? uri : "")))));
    } else if (!key) {
      send(Envelope(envelope(Failure::text(window_texts::kNotAppPage))));
    } else {
      self->bridge_->handle(*key, std::function<void(Envelope)>(send));
    }
  } catch (...) {
    send(Envelope(envelope(Failure::text(window_texts::kCallFailed))));
  }
  JSCValue* answer = call->reply_value(jsc_value_get_context(value));
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

gboolean HostWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* self = static_cast<HostWindow*>(data);
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // A reload throws away the chat, the unsent draft and the page on view: it
  // goes ahead only when the page asks for one from the author's own press,
  // never from the toolkit (its menu or anything else outside the page).
  if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD &&
      !webkit_navigation_action_is_user_gesture(action)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  bool followed = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                  webkit_navigation_action_is_user_gesture(action);
  switch (judge_navigation(uri ? uri : "", self->config_.origin, followed)) {
    case Navigation::allow:
      // The program opens no second window.
      if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      break;
    case Navigation::open_outside:
      g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
      webkit_policy_decision_ignore(decision);
      break;
    case Navigation::refuse:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

}  // namespace morv::window
