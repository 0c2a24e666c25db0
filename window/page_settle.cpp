#include "window/page_settle.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace morv::window {

namespace {

using Clock = std::chrono::steady_clock;

// Where the page stands with the presses handed to it (the bridge's script
// counts those it took): `all` taken, `more` taken during the wait, or `none`
// more, so those left are not coming.
constexpr const char* kTakeKeys =
    "const taken = window.__MORV_KEYS__;\n"
    "if (typeof taken !== 'function') return 'all';\n"
    "const before = await taken(0, 0);\n"
    "const after = await taken(keys, wait);\n"
    "return after >= keys ? 'all' : after > before ? 'more' : 'none';";

// The page's own hook records what its fields hold and waits for its appends.
constexpr const char* kFlush =
    "const flush = window.__MORV_FLUSH__;\n"
    "if (typeof flush === 'function') await flush();";

// The end's calls into the page, one after another. Ends once: on the flush's
// answer, or when a call has gone unanswered for its time; freed once neither
// a call nor a timer holds it.
struct Settling {
  double handed;
  SettleTimes times;
  Clock::time_point until;  // past it the page records what it holds
  std::function<void()> done;
  guint timer = 0;
  int holders = 0;

  void end() {
    if (!done) return;
    auto call = std::move(done);
    done = nullptr;
    call();
  }
  void release() {
    if (--holders == 0) delete this;
  }
  void call(WebKitWebView* view, const char* script, GVariant* args, std::chrono::milliseconds time,
            GAsyncReadyCallback on_answer) {
    holders += 2;
    timer = g_timeout_add(static_cast<guint>(time.count()), timed_out, this);
    webkit_web_view_call_async_javascript_function(view, script, -1, args, nullptr, nullptr, nullptr, on_answer, this);
  }
  // A call's answer stops its timer; true while the end is still open.
  bool answered() {
    if (timer) {
      g_source_remove(timer);
      timer = 0;
      release();
    }
    return static_cast<bool>(done);
  }

  static gboolean timed_out(gpointer data) {
    auto* settling = static_cast<Settling*>(data);
    settling->timer = 0;
    settling->end();
    settling->release();
    return G_SOURCE_REMOVE;
  }
};

void keys_answered(GObject* view, GAsyncResult* result, gpointer data);
void flush_answered(GObject* view, GAsyncResult* result, gpointer data);

void take_keys(WebKitWebView* view, Settling* settling) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(settling->until - Clock::now());
  const auto wait = std::clamp(left, std::chrono::milliseconds(0), settling->times.grace);
  settling->call(view, kTakeKeys, keys_wait_args(settling->handed, wait), wait + settling->times.grace, keys_answered);
}

void keys_answered(GObject* view, GAsyncResult* result, gpointer data) {
  auto* settling = static_cast<Settling*>(data);
  // A page that failed or went away takes no more.
  std::string stand = "none";
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    if (jsc_value_is_string(value)) {
      char* text = jsc_value_to_string(value);
      stand = text;
      g_free(text);
    }
    g_object_unref(value);
  }
  if (settling->answered()) {
    // The page's progress decides: one still taking keys gets another wait,
    // within the bound.
    if (stand == "more" && Clock::now() < settling->until) {
      take_keys(WEBKIT_WEB_VIEW(view), settling);
    } else {
      settling->call(WEBKIT_WEB_VIEW(view), kFlush, nullptr, settling->times.grace, flush_answered);
    }
  }
  settling->release();
}

void flush_answered(GObject* view, GAsyncResult* result, gpointer data) {
  auto* settling = static_cast<Settling*>(data);
  // A page that failed or went away counts as an answer too.
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    g_object_unref(value);
  }
  settling->answered();
  settling->end();
  settling->release();
}

}  // namespace

GVariant* keys_wait_args(double keys, std::chrono::milliseconds wait) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&args, "{sv}", "keys", g_variant_new_double(keys));
  g_variant_builder_add(&args, "{sv}", "wait", g_variant_new_double(static_cast<double>(wait.count())));
  return g_variant_builder_end(&args);
}

void settle_page_in(WebKitWebView* view, double handed, SettleTimes times, std::function<void()> done) {
  take_keys(view, new Settling{.handed = handed, .times = times, .until = Clock::now() + times.bound,
                               .done = std::move(done)});
}

}  // namespace morv::window
