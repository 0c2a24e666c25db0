// What the desktop tests share: Xvfb and a session bus of their own, a
// studio's environment on a temporary home, the programs they start (to their
// end, in the background, or driven line by line while the probe runs), the
// processes below them, the pointer and keys through xdotool, screenshots
// through ImageMagick.
import assert from 'node:assert/strict';
import { execFile, execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { after, before } from 'node:test';

import { descendants } from '../../../testing/processes.mjs';

export { descendants, procStat, running, webProcessBelow, zombies } from '../../../testing/processes.mjs';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `test` every 100 ms until it holds, and resolves with what it gave;
// fails naming `what` past the limit.
export async function waitFor(what, test, limitMs = 60000) {
  for (const end = Date.now() + limitMs; Date.now() < end; await sleep(100)) {
    const found = test();
    if (found) return found;
  }
  throw new Error(`timed out waiting for ${what}`);
}

// A private session bus, on which the application registers its name. The
// accessibility bus it starts for the window keeps its socket in `runtimeDir`,
// where one is given: otherwise in the caller's home, where the buses of tests
// running side by side take each other's.
export function startBus(runtimeDir) {
  return new Promise((resolve, reject) => {
    const env = { ...process.env };
    if (runtimeDir) {
      mkdirSync(runtimeDir, { recursive: true, mode: 0o700 });
      env.XDG_RUNTIME_DIR = runtimeDir;
    }
    const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address'],
      { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    // Cleared once started, so that it keeps no script from ending.
    const timer = setTimeout(() => reject(new Error('dbus-daemon did not start')), 15000);
    daemon.stdout.on('data', (chunk) => {
      text += chunk;
      if (!text.includes('\n')) return;
      clearTimeout(timer);
      resolve({ daemon, address: text.trim() });
    });
    daemon.on('error', reject);
  });
}

// Xvfb picks a free display itself and writes its number on fd 3.
const servers = [];
export function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    servers.push(xvfb);
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 15000);
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (!text.includes('\n')) return;
      clearTimeout(timer);
      resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
}

// Ends every Xvfb this process started.
export function stopXvfb() {
  for (const xvfb of servers) if (xvfb.exitCode === null) xvfb.kill('SIGTERM');
}

// What a desktop script's checks share, made before its first check and
// ended after its last: `root`, a temporary folder for their homes;
// `display`, an Xvfb; with `bus`, a session bus.
export function desktopSession(prefix, { bus = false } = {}) {
  const session = {};
  before(async () => {
    session.root = mkdtempSync(join(tmpdir(), prefix));
    session.display = await startXvfb();
    if (bus) session.bus = await startBus(join(session.root, 'bus'));
  });
  after(() => {
    session.bus?.daemon.kill('SIGTERM');
    stopXvfb();
    // WebKit's helpers may still be writing their caches as they end.
    if (session.root) rmSync(session.root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  });
  return session;
}

// The environment of a studio on `display` (none: no display at all) whose
// folders all lie under `home`, without the caller's session bus or Wayland.
// `bus`: a bus from startBus. `agent`: a folder put first on PATH, whose
// stand-in agent gets none of the caller's agent settings. Other options are
// variables to set.
export function studioEnvironment(display, home, { bus, agent, ...vars } = {}) {
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    // WebKit's helpers can outlive the window and keep writing this cache into the home being removed.
    MESA_SHADER_CACHE_DISABLE: 'true' };
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  if (bus) env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  if (display) env.DISPLAY = display;
  else delete env.DISPLAY;
  if (agent) {
    env.PATH = `${agent}${delimiter}${env.PATH}`;
    for (const name of Object.keys(env)) if (name === 'CODEX_HOME' || name.startsWith('MORV_CODEX_')) delete env[name];
  }
  return Object.assign(env, vars);
}

// Starts a program in the background, collecting its standard output and
// error (`seen.stdout`, `seen.stderr`, and both as they came in `seen.output`);
// `ended` resolves with its status and signal, `end(ms)` the same or null
// past the limit. Killed past `limitMs`, where one is given.
export function startProgram(file, args, env, limitMs = 0) {
  const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const seen = { stdout: '', stderr: '', output: '' };
  for (const stream of ['stdout', 'stderr']) {
    child[stream].on('data', (chunk) => {
      seen[stream] += chunk;
      seen.output += chunk;
    });
  }
  const timer = limitMs > 0 ? setTimeout(() => child.kill('SIGKILL'), limitMs) : null;
  const ended = new Promise((done) => child.on('exit', (status, signal) => {
    clearTimeout(timer);
    done({ status, signal });
  }));
  // The limit's timer goes once the program ends, so that it keeps no script from ending.
  const end = (ms) => new Promise((done) => {
    const limit = setTimeout(() => done(null), ms);
    ended.then((result) => {
      clearTimeout(limit);
      done(result);
    });
  });
  return { child, seen, ended, end };
}

// A program from startProgram, once it ended: its status and output.
export async function finished(program) {
  const { status, signal } = await program.ended;
  return { status, signal, stdout: program.seen.stdout, stderr: program.seen.stderr };
}

// Runs a program to its end with a time limit; resolves with its status and output.
export function runToEnd(file, args, env, limitMs = 90000) {
  return finished(startProgram(file, args, env, limitMs));
}

// What a probe script reported on its "PROBE <json>" line, from the result of
// `runToEnd` or `runLive`; fails unless the probe ended well.
export function probeResult(result, what = 'the probe') {
  const line = result.stdout.split('\n').find((l) => l.startsWith('PROBE '));
  assert.ok(line,
    `${what}: no probe result (${result.status}, ${result.signal}): ${result.stdout}${result.stderr.slice(-4000)}`);
  assert.deepEqual([result.status, result.signal], [0, null], `${what} ended badly: ${result.stderr.slice(-4000)}`);
  return JSON.parse(line.slice('PROBE '.length));
}

// What runLive started and is still running.
const programs = new Set();

// Ends every program runLive started that still runs, with its helpers
// (WebKit's processes, the agent): for a script's every way out.
export function stopPrograms() {
  for (const child of programs) {
    for (const pid of [child.pid, ...descendants(child.pid)]) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch { /* ended meanwhile */ }
    }
  }
}

// Runs a program to its end with a time limit, handing each line of its
// standard output to `onLine` as it arrives, with a way to answer it on the
// program's standard input and the program itself; resolves with status and output.
export function runLive(file, args, env, onLine, limitMs = 90000) {
  return new Promise((resolve) => {
    const child = spawn(file, args, { env, stdio: ['pipe', 'pipe', 'pipe'] });
    programs.add(child);
    const answer = (text) => child.stdin.write(`${text}\n`);
    let stdout = '';
    let stderr = '';
    let pending = '';
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      pending += chunk;
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) onLine(line, answer, child);
    });
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), limitMs);
    child.on('exit', (status, signal) => {
      programs.delete(child);
      clearTimeout(timer);
      resolve({ status, signal, stdout, stderr });
    });
  });
}

function tool(display, file, args, limitMs = 15000) {
  return new Promise((resolve, reject) => {
    execFile(file, args, { env: { ...process.env, DISPLAY: display }, timeout: limitMs }, (error, stdout) =>
      error ? reject(error) : resolve(stdout.trim()));
  });
}

/** xdotool on `display`, with its arguments; resolves with its output. */
export function xdotool(display, ...args) {
  return tool(display, 'xdotool', args, 30000);
}

/** The visible top-level windows titled `title`, now. */
export function visibleWindows(display, title = 'morvelta') {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`],
      { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).split('\n').filter(Boolean);
  } catch {
    return [];  // xdotool ends with 1 when it finds none
  }
}

/** Closes `window` as the window manager's close button does (close_window.c). */
export function closeWindow(display, closeBin, window) {
  execFileSync(closeBin, [window], { env: { ...process.env, DISPLAY: display } });
}

/** The studio's window; xdotool's coordinates are then the page's own. */
export async function studioWindow(display) {
  const ids = await tool(display, 'xdotool', ['search', '--sync', '--onlyvisible', '--name', '^morvelta$']);
  return ids.split('\n')[0];
}

// The pointer rests a moment before the press, so the toolkit has taken the move.
export function rightClick(display, window, { x, y }) {
  return tool(display, 'xdotool', ['mousemove', '--window', window, String(x), String(y), 'sleep', '0.2', 'click', '3']);
}

/** A key as the keyboard sends it, to whatever has the focus. */
export function pressKey(display, key) {
  return tool(display, 'xdotool', ['key', key]);
}

/**
 * Saves the screen as `<name>.png` in `dir`, when a folder for screenshots was
 * given: the whole screen, since menus are windows of their own.
 */
export async function screenshot(display, dir, name) {
  if (dir) await tool(display, 'import', ['-window', 'root', join(dir, `${name}.png`)]);
}
