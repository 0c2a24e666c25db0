/*
 * Counts key presses that pass a capture-phase key controller on the web view, once each, holding
 * recent presses so one that comes through a second time is not counted again. watch sets up the
 * controller with a weak pointer that nulls controller_ when it is destroyed; on_key skips presses
 * it already holds; the destructor disconnects and drops the held references.
 */
#include "window/handed_keys.hpp"

#include <algorithm>

namespace morv::window {

namespace {

// More than the presses WebKit can hold back while the page takes one.
constexpr std::size_t kPressesRemembered = 256;

}  // namespace

HandedKeys::~HandedKeys() {
  if (controller_) {
    // Only while the controller lives; the weak pointer has nulled controller_ otherwise.
    g_signal_handlers_disconnect_by_data(controller_, this);
    g_object_remove_weak_pointer(G_OBJECT(controller_), reinterpret_cast<gpointer*>(&controller_));
  }
  for (GdkEvent* press : counted_) gdk_event_unref(press);
}

void HandedKeys::watch(GtkWidget* view) {
  controller_ = gtk_event_controller_key_new();
  g_object_add_weak_pointer(G_OBJECT(controller_), reinterpret_cast<gpointer*>(&controller_));
  // The capture phase sees each press before the view itself handles it.
  gtk_event_controller_set_propagation_phase(controller_, GTK_PHASE_CAPTURE);
  g_signal_connect(controller_, "key-pressed", G_CALLBACK(on_key), this);
  gtk_widget_add_controller(view, controller_);
}

gboolean HandedKeys::on_key(GtkEventControllerKey* controller, guint, guint, GdkModifierType, gpointer data) {
  auto* self = static_cast<HandedKeys*>(data);
  GdkEvent* press = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(controller));
  auto& counted = self->counted_;
  // Returning FALSE lets the press go on to the view either way; a press already held is only not
  // counted again.
  if (!press || std::find(counted.begin(), counted.end(), press) != counted.end()) return FALSE;
  // The reference keeps the event alive so its address cannot be reused by a later press.
  counted.push_back(gdk_event_ref(press));
  // At most 256 are held: the 257th press drops the oldest one.
  if (counted.size() > kPressesRemembered) {
    gdk_event_unref(counted.front());
    counted.pop_front();
  }
  self->handed_ += 1;
  return FALSE;
}

}  // namespace morv::window
