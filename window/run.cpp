#include "window/run.hpp"

#include "host/gtask_worker.hpp"
#include "host/places.hpp"
#include "host/setup.hpp"
#include "host/shutdown.hpp"
#include "host/state.hpp"
#include "window/asset_scheme.hpp"
#include "window/host_window.hpp"
#include "host/startup.hpp"
#include "host/texts.hpp"
#include "text/fill.hpp"
#include "window/texts.hpp"

#include <glib-unix.h>

#include <chrono>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

// The compiled-in window icons.
extern "C" GResource* morv_icons_get_resource(void);

namespace morv::window {

namespace {

struct Host {
  const Hooks& hooks;
  AppConfig config;
  std::unique_ptr<HostState> state;
  GTaskWorker worker;
  AnswerTickets answers;
  std::unique_ptr<Bridge> bridge;
  std::unique_ptr<HostWindow> window;
  int status = 0;
  // Set when the page asked for a restart: run there once everything is closed.
  std::optional<std::filesystem::path> restart_into;
  // Set when the program was started again while this one ended.
  bool reopen = false;
  GApplication* app = nullptr;
  bool ending = false;
};

// How long the page may go without answering, or without taking a key handed
// to it, before the program ends without what it holds; and how long it may
// take keys in all before it records what it holds.
constexpr SettleTimes kPageTimes{.grace = std::chrono::milliseconds(2000), .bound = std::chrono::milliseconds(20000)};

// Every end (Ctrl+Q, the window's close, a signal, a restart) first lets the
// page record what it holds; a page that does not answer does not hold it.
void end_application(Host& host) {
  if (host.ending) return;
  host.ending = true;
  GApplication* app = host.app;
  if (!host.window) return g_application_quit(app);
  host.window->settle_page(kPageTimes, [app] { g_application_quit(app); });
}

void fail_start(Host& host, GApplication* app, const std::string& why) {
  std::cerr << text::fill(host_texts::kStartFailed, {{"why", why}}) << std::endl;
  host.status = 1;
  host.window.reset();
  g_application_quit(app);
}

void start(Host& host, GtkApplication* app) {
  host.window = std::make_unique<HostWindow>(app, host.config);
  // The restart happens once the loop has ended and everything is closed.
  auto set_up = set_up_host(host.config, system_paths(), [&host](const std::filesystem::path& executable) {
    host.restart_into = executable;
    end_application(host);
    return Result<void, std::string>();
  });
  if (!set_up) {
    return fail_start(host, G_APPLICATION(app),
                      text::fill(window_texts::kSetupFailedWith, {{"why", set_up.error()}}));
  }
  const AppPlaces& places = set_up.value().places;
  host.state = std::move(set_up.value().state);
  host.bridge = std::make_unique<Bridge>(host.config, *host.state, host.worker);
  WebKitWebView* view = host.window->attach_view(places, *host.bridge, host.answers);
  if (host.hooks.on_view) host.hooks.on_view(view, G_APPLICATION(app));
  host.window->order_input(kPageTimes.grace);
  host.window->on_close_request([&host] { end_application(host); });
  host.window->present();
  host.window->load();
}

void activate(GtkApplication* app, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  // A start while this one ends (its window already gone) opens once it is done.
  if (host.window && host.ending) {
    host.reopen = true;
    return;
  }
  if (host.window) return host.window->present();
  // A signal handler must not let an exception into the toolkit's loop.
  try {
    start(host, app);
  } catch (const std::exception& e) {
    fail_start(host, G_APPLICATION(app), e.what());
  } catch (...) {
    fail_start(host, G_APPLICATION(app), window_texts::kSetupFailed);
  }
}

// The bus name is handed back before the new program asks for it.
void release_bus_name(GDBusConnection* bus, const std::string& name) {
  if (!bus) return;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "ReleaseName", g_variant_new("(s)", name.c_str()),
                                                nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply) g_variant_unref(reply);
}

// Emitted on the first instance only, once its loop has ended and while it
// still holds its bus name.
void on_shutdown(GApplication* app, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  host.window.reset();
  shut_down(std::move(host.bridge), host.worker, std::move(host.state));
  if (host.restart_into || host.reopen) {
    release_bus_name(g_application_get_dbus_connection(app), host.config.identity.identifier);
  }
}

gboolean quit_on_signal(gpointer host) {
  end_application(*static_cast<Host*>(host));
  return G_SOURCE_CONTINUE;
}

void quit_on_action(GSimpleAction*, GVariant*, gpointer host) { end_application(*static_cast<Host*>(host)); }

void add_quit(Host& host, GtkApplication* app) {
  GSimpleAction* quit = g_simple_action_new("quit", nullptr);
  g_signal_connect(quit, "activate", G_CALLBACK(quit_on_action), &host);
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(quit));
  g_object_unref(quit);
  const char* accels[] = {"<Control>q", nullptr};
  gtk_application_set_accels_for_action(app, "app.quit", accels);
  // Ended from outside, the application still closes what it runs.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) g_unix_signal_add(signal, quit_on_signal, &host);
}

void add_icons() {
  g_resources_register(morv_icons_get_resource());
  GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
  gtk_icon_theme_add_resource_path(theme, "/app/morvelta/desktop/icons");
}

}  // namespace

int run(const Hooks& hooks) {
  // A closed pipe must surface as an error, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  reap_inherited_children();

  auto config = build_config_on_thread(embedded_assets());
  if (!config) {
    std::cerr << config.error().text << std::endl;
    return config.error().status;
  }
  Host host{.hooks = hooks, .config = std::move(config).value(), .state = nullptr,
            .worker = {}, .answers = {}, .bridge = nullptr, .window = nullptr, .status = 0, .restart_into = std::nullopt,
            .reopen = false, .app = nullptr, .ending = false};

  if (!gtk_init_check()) {
    std::cerr << text::fill(host_texts::kStartFailed, {{"why", window_texts::kNoDisplay}}) << std::endl;
    return 1;
  }
  add_icons();
  gtk_window_set_default_icon_name(host.config.window.icon_name.c_str());
  register_asset_scheme(webkit_web_context_get_default(), host.config, host.answers);

  // One instance: a second launch presents this window and ends.
  GtkApplication* app = gtk_application_new(host.config.identity.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  host.app = G_APPLICATION(app);
  g_signal_connect(app, "activate", G_CALLBACK(activate), &host);
  g_signal_connect(app, "shutdown", G_CALLBACK(on_shutdown), &host);
  add_quit(host, app);
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  g_object_unref(app);
  if (host.restart_into) return restart_into(*host.restart_into);
  if (host.reopen) return start_again();
  return host.status != 0 ? host.status : status;
}

}  // namespace morv::window
