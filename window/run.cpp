#include "window/run.hpp"

#include "art/process.hpp"
#include "host/gtask_worker.hpp"
#include "host/places.hpp"
#include "host/setup.hpp"
#include "window/asset_scheme.hpp"
#include "window/host_window.hpp"
#include "host/startup.hpp"
#include "updater/updater.hpp"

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

namespace morv::shell {

namespace {

struct Host {
  const Hooks& hooks;
  AppConfig config;
  StateRegistry state;
  GTaskWorker worker;
  std::unique_ptr<Bridge> bridge;
  std::unique_ptr<HostWindow> window;
  int status = 0;
  // Set when the page asked for a restart: run there once everything is closed.
  std::optional<std::filesystem::path> restart_into;
};

constexpr auto kAgentGrace = std::chrono::milliseconds(3000);
constexpr auto kJobGrace = std::chrono::milliseconds(5000);

void fail_start(Host& host, GApplication* app, const std::string& why) {
  std::cerr << kStartFailed << ": " << why << std::endl;
  host.status = 1;
  host.window.reset();
  g_application_quit(app);
}

void start(Host& host, GtkApplication* app) {
  host.window = std::make_unique<HostWindow>(app, host.config);
  const auto places = run_setup(host.config.identity.identifier, system_paths(), host.state);
  if (!places) return fail_start(host, G_APPLICATION(app), "準備に失敗した: " + places.error());
  host.state.manage(std::make_shared<updater::Updater>(updater::Settings{
      .endpoint = host.config.update.endpoint,
      .pubkey = host.config.update.pubkey,
      .current_version = host.config.identity.version,
      // The restart happens once the loop has ended and everything is closed.
      .restart = [&host, app](const std::filesystem::path& executable) {
        host.restart_into = executable;
        g_application_quit(G_APPLICATION(app));
        return Result<void, std::string>();
      },
      .program = host.config.identity.product_name,
  }));
  host.bridge = std::make_unique<Bridge>(host.config, host.state, host.worker);
  WebKitWebView* view = host.window->attach_view(places.value(), *host.bridge);
  if (host.hooks.on_view) host.hooks.on_view(view, G_APPLICATION(app));
  host.window->present();
  host.window->load();
}

void activate(GtkApplication* app, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  if (host.window) return host.window->present();
  // A signal handler must not let an exception into the toolkit's loop.
  try {
    start(host, app);
  } catch (const std::exception& e) {
    fail_start(host, G_APPLICATION(app), e.what());
  } catch (...) {
    fail_start(host, G_APPLICATION(app), "準備に失敗した");
  }
}

// Ends what still runs once the loop is over: the agents (their runs are what
// the worker's jobs wait on), then the jobs, then the state with the store.
void shut_down(Host& host) {
  host.window.reset();
  art::end_all_children(kAgentGrace);
  host.bridge.reset();
  if (host.worker.wait_idle(kJobGrace)) {
    host.state = StateRegistry{};
  } else {
    // A job still holds the state; the process ends (or is replaced) anyway.
    new StateRegistry(std::move(host.state));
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

gboolean quit_on_signal(gpointer app) {
  g_application_quit(G_APPLICATION(app));
  return G_SOURCE_CONTINUE;
}

void add_quit(GtkApplication* app) {
  GSimpleAction* quit = g_simple_action_new("quit", nullptr);
  g_signal_connect_swapped(quit, "activate", G_CALLBACK(g_application_quit), app);
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(quit));
  g_object_unref(quit);
  const char* accels[] = {"<Control>q", nullptr};
  gtk_application_set_accels_for_action(app, "app.quit", accels);
  // Ended from outside, the application still closes what it runs.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) g_unix_signal_add(signal, quit_on_signal, app);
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

  auto config = build_config_on_thread(embedded_assets());
  if (!config) {
    std::cerr << config.error().text << std::endl;
    return config.error().status;
  }
  Host host{.hooks = hooks, .config = std::move(config).value(), .state = {},
            .worker = {}, .bridge = nullptr, .window = nullptr, .status = 0, .restart_into = std::nullopt};

  if (!gtk_init_check()) {
    std::cerr << kStartFailed << ": ディスプレイに接続できない" << std::endl;
    return 1;
  }
  add_icons();
  gtk_window_set_default_icon_name(host.config.window.icon_name.c_str());
  register_asset_scheme(webkit_web_context_get_default(), host.config);

  // One instance: a second launch presents this window and ends.
  GtkApplication* app = gtk_application_new(host.config.identity.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(activate), &host);
  add_quit(app);
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  shut_down(host);
  GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(app));
  if (bus) g_object_ref(bus);
  g_object_unref(app);
  if (host.restart_into) {
    release_bus_name(bus, host.config.identity.identifier);
    std::cerr << "morvelta を再起動できませんでした: " << updater::exec_program(*host.restart_into) << std::endl;
    return 1;
  }
  if (bus) g_object_unref(bus);
  return host.status != 0 ? host.status : status;
}

}  // namespace morv::shell
