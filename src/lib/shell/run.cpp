/*
 * Builds the app config on a thread, initialises GTK, the icons and the asset scheme, then runs a
 * GtkApplication. Its first activation sets up data places, state, the updater, the bridge and the
 * window. Host holds that shared state and is handed to the activate handler; later activations
 * only present the existing window. A start failure prints a message, records status 1 and quits,
 * and run returns that status in place of the loop's own.
 */
#include "src/lib/shell/run.hpp"

#include "src/lib/gtask_worker.hpp"
#include "src/lib/places.hpp"
#include "src/lib/setup.hpp"
#include "src/lib/shell/asset_scheme.hpp"
#include "src/lib/shell/host_window.hpp"
#include "src/lib/startup.hpp"
#include "src/updater/updater.hpp"

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

// The compiled-in window icons.
extern "C" GResource* morv_icons_get_resource(void);

namespace morv::shell {

namespace {

// Host lives on run's stack and is passed to activate as user data, so it must outlive
// g_application_run.
struct Host {
  const Hooks& hooks;
  AppConfig config;
  StateRegistry state;
  GTaskWorker worker;
  std::unique_ptr<Bridge> bridge;
  std::unique_ptr<HostWindow> window;
  int status = 0;
};

void fail_start(Host& host, GApplication* app, const std::string& why) {
  std::cerr << kStartFailed << ": " << why << std::endl;
  host.status = 1;
  // Drops any half-built window before quitting; status 1 then overrides the loop's exit status in
  // run.
  host.window.reset();
  g_application_quit(app);
}

void start(Host& host, GtkApplication* app) {
  host.window = std::make_unique<HostWindow>(app, host.config);
  const auto places = resolve_places(host.config.identity.identifier, system_paths());
  // Unresolved places yield kNoDataDirText; otherwise the error text, if any, comes from
  // run_setup.
  auto error = places ? run_setup(*places, host.state) : std::optional<std::string>(kNoDataDirText);
  if (error) return fail_start(host, G_APPLICATION(app), "準備に失敗した: " + *error);
  // Registered after setup and before the bridge exists, so the bridge's lookup of the Updater in
  // state finds it.
  host.state.manage(std::make_shared<updater::Updater>(updater::Settings{
      .endpoint = host.config.update.endpoint,
      .pubkey = host.config.update.pubkey,
      .current_version = host.config.identity.version,
  }));
  host.bridge = std::make_unique<Bridge>(host.config, host.state, host.worker);
  // The view is attached before hooks.on_view runs so the hook receives it; loading starts only
  // after the window is presented.
  WebKitWebView* view = host.window->attach_view(*places, *host.bridge);
  if (host.hooks.on_view) host.hooks.on_view(view, G_APPLICATION(app));
  host.window->present();
  host.window->load();
}

void activate(GtkApplication* app, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  // A repeated activation only presents the window already built.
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

void add_icons() {
  g_resources_register(morv_icons_get_resource());
  GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
  gtk_icon_theme_add_resource_path(theme, "/app/morvelta/desktop/icons");
}

}  // namespace

int run(const Hooks& hooks) {
  // A closed pipe must surface as an error, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  auto outcome = build_config_on_thread(embedded_assets());
  if (auto* error = std::get_if<ThreadStartError>(&outcome)) {
    std::cerr << error->text << std::endl;
    return 1;
  }
  if (auto* error = std::get_if<BuildError>(&outcome)) {
    std::cerr << error->text << std::endl;
    return kConfigBuildStatus;
  }
  Host host{.hooks = hooks, .config = std::get<AppConfig>(std::move(outcome)), .state = {},
            .worker = {}, .bridge = nullptr, .window = nullptr, .status = 0};

  // Without a display, run returns 1 before any application object is created.
  if (!gtk_init_check()) {
    std::cerr << kStartFailed << ": ディスプレイに接続できない" << std::endl;
    return 1;
  }
  add_icons();
  gtk_window_set_default_icon_name(host.config.window.icon_name.c_str());
  register_asset_scheme(webkit_web_context_get_default(), host.config);

  // NON_UNIQUE makes each launch run its own instance instead of handing off to one already
  // running.
  GtkApplication* app = gtk_application_new(host.config.identity.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), &host);
  // No command-line arguments are passed on to GApplication.
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  // The window is released while the application object still exists, then the application is
  // unreferenced.
  host.window.reset();
  g_object_unref(app);
  // A start failure wins: status 1 is returned even when the loop itself returned 0.
  return host.status != 0 ? host.status : status;
}

}  // namespace morv::shell
