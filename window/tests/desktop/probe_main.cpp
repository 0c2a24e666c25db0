// Test build of the studio: the real start-up and window, plus a probe script
// run in the page once it has loaded. The script's result is printed as one
// line "PROBE <json>" and the program quits, after `linger` milliseconds when
// given (the benchmark measures memory meanwhile). A size "WxH" opens the
// window at that size instead. Only the desktop test and the start-up
// benchmark use it; the shipped program has no such hook.
// A script that needs the test to act on the window meanwhile (drive a system
// dialog, right-click, take a screenshot) posts to
// `window.webkit.messageHandlers.probe`: the message is printed as
// "STEP <json>" and answered with the next line the test writes to standard
// input. The message "reload" instead reloads the view as the toolkit would,
// answered at once; "slow-window" has the window's thread take 40 ms over
// each key press from then on, answered at once; "renders" is answered with the times (ms) at which the
// toolkit drew the window since the last such message, as a JSON list (what
// reached the display, however often the page's frames came). Every
// right-click menu the window lets through is printed as "MENU <stock actions>".
#include "window/run.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Marks when the page's first script ran and when its module scripts had run.
constexpr const char* kTimingScript = R"JS(
window.__probeTimes = { start: Date.now() };
document.addEventListener('DOMContentLoaded', () => { window.__probeTimes.ready = Date.now(); });
)JS";

struct Probe {
  std::string script;
  GApplication* app = nullptr;
  unsigned linger_ms = 0;
  int width = 0;
  int height = 0;
  WebKitWebView* view = nullptr;
  bool started = false;
  bool finished = false;
  int status = 0;
  guint time_limit = 0;
  WebKitScriptMessageReply* step = nullptr;
  JSCContext* step_context = nullptr;
  GIOChannel* input = nullptr;
  std::vector<double> renders = {};
};

constexpr unsigned kTimeLimitSeconds = 90;

void finish(Probe& probe, const std::string& line, int status) {
  if (probe.finished) return;
  probe.finished = true;
  std::cout << line << std::endl;
  probe.status = status;
  if (status != 0 || probe.linger_ms == 0) return g_application_quit(probe.app);
  g_timeout_add(probe.linger_ms, [](gpointer app) -> gboolean {
    g_application_quit(G_APPLICATION(app));
    return G_SOURCE_REMOVE;
  }, probe.app);
}

void probe_done(GObject* view, GAsyncResult* result, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    finish(probe, std::string("PROBE-ERROR ") + (error ? error->message : "no result"), 3);
    g_clear_error(&error);
    return;
  }
  char* json = jsc_value_to_json(value, 0);
  finish(probe, std::string("PROBE ") + (json ? json : "null"), 0);
  g_free(json);
  g_object_unref(value);
}

// The limit counts from the start and again from each answered step, so a
// script may wait on the test for as many steps as it needs.
void arm_time_limit(Probe& probe) {
  if (probe.time_limit) g_source_remove(probe.time_limit);
  probe.time_limit = g_timeout_add_seconds(kTimeLimitSeconds, [](gpointer data) -> gboolean {
    auto& timed_out = *static_cast<Probe*>(data);
    timed_out.time_limit = 0;
    finish(timed_out, "PROBE-ERROR timed out", 4);
    return G_SOURCE_REMOVE;
  }, &probe);
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  gchar* line = nullptr;
  if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    probe.input = nullptr;
    g_io_channel_unref(channel);
    return G_SOURCE_REMOVE;
  }
  if (probe.step) {
    g_strchomp(line);
    JSCValue* answer = jsc_value_new_string(probe.step_context, line);
    webkit_script_message_reply_return_value(probe.step, answer);
    g_object_unref(answer);
    webkit_script_message_reply_unref(probe.step);
    g_clear_object(&probe.step_context);
    probe.step = nullptr;
    arm_time_limit(probe);
  }
  g_free(line);
  return G_SOURCE_CONTINUE;
}

// A surface is rendered only when part of it has to be drawn anew.
gboolean on_render(GSignalInvocationHint*, guint, const GValue*, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  if (probe.renders.size() < 100000) probe.renders.push_back(static_cast<double>(g_get_monotonic_time()) / 1000.0);
  return TRUE;
}

gboolean on_step(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    bool reload = std::string(text) == "reload";
    bool renders = std::string(text) == "renders";
    bool slow = std::string(text) == "slow-window";
    g_free(text);
    if (slow) {
      // Each key press holds the window's thread, as a busy machine does: keys
      // wait in the toolkit before they reach the view.
      GtkEventController* keys = gtk_event_controller_key_new();
      gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
      g_signal_connect(keys, "key-pressed", G_CALLBACK(+[](GtkEventControllerKey*, guint, guint, GdkModifierType) {
        g_usleep(40000);
        return FALSE;
      }), nullptr);
      gtk_widget_add_controller(GTK_WIDGET(gtk_widget_get_root(GTK_WIDGET(probe.view))), keys);
      JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "slowed");
      webkit_script_message_reply_return_value(reply, answer);
      g_object_unref(answer);
      return TRUE;
    }
    if (renders) {
      std::string list = "[";
      for (double at : probe.renders) list += (list.size() > 1 ? "," : "") + std::to_string(at);
      list += "]";
      probe.renders.clear();
      JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), list.c_str());
      webkit_script_message_reply_return_value(reply, answer);
      g_object_unref(answer);
      return TRUE;
    }
    if (reload) {
      webkit_web_view_reload(probe.view);
      JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "reloading");
      webkit_script_message_reply_return_value(reply, answer);
      g_object_unref(answer);
      return TRUE;
    }
  }
  if (!probe.input) {
    probe.input = g_io_channel_unix_new(0);
    g_io_add_watch(probe.input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, &probe);
  }
  if (probe.step) webkit_script_message_reply_unref(probe.step);
  g_clear_object(&probe.step_context);
  probe.step = webkit_script_message_reply_ref(reply);
  probe.step_context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  char* json = jsc_value_to_json(value, 0);
  std::cout << "STEP " << (json ? json : "null") << std::endl;
  g_free(json);
  return TRUE;
}

gboolean menu_shown(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer) {
  std::string line = "MENU";
  const char* sep = " ";
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next, sep = ",") {
    line += sep + std::to_string(webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(node->data)));
  }
  std::cout << line << std::endl;
  return FALSE;
}

void load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  if (event != WEBKIT_LOAD_FINISHED || probe.started) return;
  probe.started = true;
  webkit_web_view_call_async_javascript_function(view, probe.script.c_str(), -1, nullptr, nullptr, nullptr,
                                                 nullptr, probe_done, &probe);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: morv_desktop_probe <probe.js> [linger ms] [WxH]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  Probe probe{.script = text.str()};
  if (argc >= 3) probe.linger_ms = static_cast<unsigned>(std::stoul(argv[2]));
  if (argc == 4 && std::sscanf(argv[3], "%dx%d", &probe.width, &probe.height) != 2) {
    std::cerr << "size must read WxH\n";
    return 2;
  }

  morv::window::Hooks hooks;
  hooks.on_view = [&probe](WebKitWebView* view, GApplication* app) {
    probe.app = app;
    probe.view = view;
    if (probe.width > 0) {
      gtk_window_set_default_size(GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(view))), probe.width, probe.height);
    }
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    WebKitUserScript* timing = webkit_user_script_new(kTimingScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, timing);
    webkit_user_script_unref(timing);
    g_signal_connect(content, "script-message-with-reply-received::probe", G_CALLBACK(on_step), &probe);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "probe", nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(menu_shown), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), &probe);
    // A hook, not a handler: the window's own handler stops the emission.
    g_signal_add_emission_hook(g_signal_lookup("render", GDK_TYPE_SURFACE), 0, on_render, &probe, nullptr);
    arm_time_limit(probe);
  };
  int status = morv::window::run(hooks);
  return status != 0 ? status : probe.status;
}
