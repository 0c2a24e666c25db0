/*
 * Ends the host and restarts it. shut_down stops child processes, drops the bridge, then waits for
 * the worker before freeing the state. start_again and restart_into replace the process image and
 * return only on failure.
 */
#include "host/shutdown.hpp"

#include "base/proc_stat.hpp"
#include "host/texts.hpp"
#include "process/child.hpp"
#include "text/fill.hpp"
#include "updater/updater.hpp"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace morv {

void shut_down(std::unique_ptr<Bridge> bridge, GTaskWorker& worker, std::unique_ptr<HostState> state) {
  process::end_all_children(kAgentGrace);
  bridge.reset();
  // If jobs are still running after the grace period, the state is leaked rather than destroyed
  // under them.
  if (worker.wait_idle(kJobGrace)) {
    state.reset();
  } else {
    // A job still holds the state; the process ends (or is replaced) anyway.
    static_cast<void>(state.release());
  }
}

void reap_inherited_children() {
  const pid_t self = getpid();
  GDir* proc = g_dir_open("/proc", 0, nullptr);
  if (!proc) return;
  while (const char* name = g_dir_read_name(proc)) {
    // Only numeric /proc entries are processes. Each one whose parent is this process gets a child
    // watch that closes its pid when it exits.
    if (!g_ascii_isdigit(name[0])) continue;
    const auto pid = static_cast<pid_t>(std::atol(name));
    if (const auto stat = read_proc_stat(pid); stat && stat->parent == self) {
      g_child_watch_add(pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
    }
  }
  g_dir_close(proc);
}

int start_again() {
  gchar* line = nullptr;
  gsize size = 0;
  std::vector<std::string> args;
  if (g_file_get_contents("/proc/self/cmdline", &line, &size, nullptr)) {
    // cmdline holds NUL-terminated arguments back to back, and each step skips one argument and
    // its terminator; for example "a\0bc\0" gives "a" and then "bc".
    for (gsize at = 0; at < size; at += args.back().size() + 1) args.emplace_back(line + at);
    g_free(line);
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The image this process runs, even when its file has been replaced since.
  if (!args.empty()) execv("/proc/self/exe", argv.data());
  std::cerr << text::fill(host_texts::kRestartFailed, {{"why", std::strerror(errno)}}) << std::endl;
  return 1;
}

int restart_into(const std::filesystem::path& executable) {
  const std::string why = updater::exec_program(executable);
  std::cerr << text::fill(host_texts::kRestartFailed, {{"why", why}}) << std::endl;
  return 1;
}

}  // namespace morv
