// The platform's floor for the start-up benchmark: a bare GTK 4 window with a
// WebKitGTK view loading an empty page (or the page in the file given), nothing
// else. It reports like the studio's probe build: one line "PROBE {start,
// ready}" once the page loaded, or the result of the probe script given, then
// stays `linger` milliseconds so its memory can be read.
// Usage: morv_bench_bare_window <linger ms> [page.html [probe.js]]
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kTimingScript = R"JS(
window.__probeTimes = { start: Date.now() };
document.addEventListener('DOMContentLoaded', () => { window.__probeTimes.ready = Date.now(); });
)JS";

unsigned linger_ms = 0;
std::string page = "<!doctype html><html><head><title>bare</title></head><body></body></html>";
// Run as the body of an async function, as the studio's probe runs its script.
std::string probe_script;
bool reported = false;

void report(GObject* view, GAsyncResult* result, gpointer app) {
  JSCValue* value = probe_script.empty()
                        ? webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)
                        : webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  char* json = value ? jsc_value_to_json(value, 0) : nullptr;
  std::printf("PROBE %s\n", json ? json : "null");
  std::fflush(stdout);
  g_free(json);
  if (value) g_object_unref(value);
  g_timeout_add(linger_ms, [](gpointer a) -> gboolean {
    g_application_quit(G_APPLICATION(a));
    return G_SOURCE_REMOVE;
  }, app);
}

void load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer app) {
  if (event != WEBKIT_LOAD_FINISHED || reported) return;
  reported = true;
  if (!probe_script.empty()) {
    webkit_web_view_call_async_javascript_function(view, probe_script.c_str(), -1, nullptr, nullptr, nullptr,
                                                   nullptr, report, app);
    return;
  }
  const char* script = "window.__probeTimes";
  webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, report, app);
}

void activate(GtkApplication* app, gpointer) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_default_size(GTK_WINDOW(window), 1320, 860);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* timing = webkit_user_script_new(kTimingScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, timing);
  webkit_user_script_unref(timing);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), app);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
  gtk_window_present(GTK_WINDOW(window));
  webkit_web_view_load_html(view, page.c_str(), "about:blank");
}

std::string read_file(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) linger_ms = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  if (argc > 2) page = read_file(argv[2]);
  if (argc > 3) probe_script = read_file(argv[3]);
  GtkApplication* app = gtk_application_new("app.morvelta.bench.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), nullptr);
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  g_object_unref(app);
  return status;
}
