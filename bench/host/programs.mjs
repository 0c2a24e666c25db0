// What the host benchmarks run, found where the build puts it, and the fresh
// environment each start gets.
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { running } from '../../testing/processes.mjs';
import { sleep } from '../../window/tests/desktop/live.mjs';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The build tree named on the command line, or `build/` at the top of the tree.
export function buildDir(named) {
  return resolve(named ?? join(top, 'build'));
}

function mustExist(path, what) {
  if (!existsSync(path)) throw new Error(`no ${what} at ${path}: build the tree first (cmake --build <build dir>)`);
  return path;
}

export function probeProgram(build) {
  return mustExist(join(build, 'window/tests/desktop/morv_desktop_probe'), 'studio probe build');
}

export function bareWindowProgram(build) {
  return mustExist(join(build, 'bench/host/morv_bench_bare_window'), 'bare window');
}

// The web bundle the tree embeds: the one handed to it (MORV_WEB_DIST), else
// the one it built itself.
export function webBundle(build) {
  const cache = readFileSync(mustExist(join(build, 'CMakeCache.txt'), 'configured tree'), 'utf8');
  const handed = /^MORV_WEB_DIST:PATH=(.+)$/m.exec(cache)?.[1]?.trim();
  const bundle = handed || join(build, 'window/web-dist');
  mustExist(join(bundle, 'index.html'), 'web bundle');
  return bundle;
}

// A fresh home under `home` on `display`, with no bus and no accessibility
// bridge, as the desktop tests start the window.
export function freshEnvironment(home, display, extra = {}) {
  const env = { ...process.env, DISPLAY: display, HOME: home, XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1', ...extra };
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  return env;
}

// WebKit's helpers end after the program that started them: they get 10 s,
// then are ended.
export async function endHelpers(pids) {
  for (let i = 0; i < 100 && pids.some(running); i += 1) await sleep(100);
  for (const pid of pids.filter(running)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch { /* ended meanwhile */ }
  }
}

// Removes a folder WebKit's helpers may still be writing to as they end.
export function removeHome(home) {
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (error) {
    console.error(`left ${home}: ${error.message}`);
  }
}
