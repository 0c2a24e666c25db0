#include "window/input_order.hpp"

#include "window/page_settle.hpp"

#include <algorithm>

namespace morv::window {

namespace {

// How many of the keys handed over the page has taken, waiting up to `wait`
// ms for `keys` of them (the bridge's script counts what it took).
constexpr const char* kKeysTaken =
    "const taken = window.__MORV_KEYS__;\n"
    "if (typeof taken !== 'function') return keys;\n"
    "return await taken(keys, wait);";

bool is_input(GdkEventType type) {
  switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      return true;
    default:
      return false;
  }
}

bool is_press(GdkEventType type) { return type == GDK_BUTTON_PRESS || type == GDK_TOUCH_BEGIN; }

}  // namespace

// One question to the page; its answer counts only while it is the one under way.
struct InputOrder::Asked {
  std::shared_ptr<bool> alive;
  InputOrder* self;
  unsigned question;
};

InputOrder::~InputOrder() {
  *alive_ = false;
  if (give_up_) g_source_remove(give_up_);
  if (controller_) {
    g_signal_handlers_disconnect_by_data(controller_, this);
    g_object_remove_weak_pointer(G_OBJECT(controller_), reinterpret_cast<gpointer*>(&controller_));
  }
  for (GdkEvent* event : held_) gdk_event_unref(event);
  for (GdkEvent* event : handing_) gdk_event_unref(event);
}

void InputOrder::watch(WebKitWebView* view, std::function<double()> handed, std::chrono::milliseconds grace) {
  view_ = view;
  handed_ = std::move(handed);
  grace_ = grace;
  controller_ = gtk_event_controller_legacy_new();
  g_object_add_weak_pointer(G_OBJECT(controller_), reinterpret_cast<gpointer*>(&controller_));
  gtk_event_controller_set_propagation_phase(controller_, GTK_PHASE_CAPTURE);
  g_signal_connect(controller_, "event", G_CALLBACK(on_event), this);
  gtk_widget_add_controller(GTK_WIDGET(view), controller_);
}

gboolean InputOrder::on_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
  auto* self = static_cast<InputOrder*>(data);
  if (!is_input(gdk_event_get_event_type(event))) return FALSE;
  auto& handing = self->handing_;
  if (const auto back = std::find(handing.begin(), handing.end(), event); back != handing.end()) {
    // Handed on: it goes its way now. What came while the held ones went
    // round goes round after them, so nothing overtakes them.
    handing.erase(back);
    gdk_event_unref(event);
    if (handing.empty() && self->asking_ == 0 && !self->held_.empty()) self->hand_on();
    return FALSE;
  }
  if (self->asking_ == 0 && handing.empty()) {
    if (!is_press(gdk_event_get_event_type(event)) || self->handed_() <= self->taken_) return FALSE;
    self->before_ = self->handed_();
    self->ask_page();
  }
  self->held_.push_back(gdk_event_ref(event));
  return TRUE;
}

void InputOrder::ask_page() {
  asking_ = ++asked_;
  webkit_web_view_call_async_javascript_function(view_, kKeysTaken, -1, keys_wait_args(before_, grace_), nullptr,
                                                 nullptr, nullptr, answered, new Asked{alive_, this, asking_});
  // A page that does not answer does not hold the author's input.
  if (give_up_) g_source_remove(give_up_);
  give_up_ = g_timeout_add(static_cast<guint>(2 * grace_.count()), [](gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    self->give_up_ = 0;
    self->stop_asking();
    return G_SOURCE_REMOVE;
  }, this);
}

void InputOrder::answered(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
  double taken = -1;
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    if (jsc_value_is_number(value)) taken = jsc_value_to_double(value);
    g_object_unref(value);
  }
  if (!*asked->alive || asked->question != asked->self->asking_) return;
  auto* self = asked->self;
  const double had = self->taken_;
  self->taken_ = std::max(self->taken_, taken);
  // A page still taking keys gets another wait; one that took them all, or
  // none for a while, gets what was held.
  if (taken < self->before_ && taken > had) return self->ask_page();
  self->stop_asking();
}

void InputOrder::stop_asking() {
  if (give_up_) g_source_remove(give_up_);
  give_up_ = 0;
  asking_ = 0;
  if (handing_.empty()) hand_on();
}

void InputOrder::hand_on() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(view_));
  // The display's queue takes them at its end, in the order they came.
  for (GdkEvent* event : held_) {
    handing_.push_back(event);
    gdk_display_put_event(display, event);
  }
  held_.clear();
}

}  // namespace morv::window
