// Driving the real window while its probe runs: lines of its output as they
// come, the pointer and keys through xdotool, screenshots through ImageMagick.
import { execFile, spawn } from 'node:child_process';
import { join } from 'node:path';
import { descendants } from '../../../testing/processes.mjs';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `test` every 100 ms until it holds; fails naming `what` past the limit.
export async function waitFor(what, test, limitMs = 60000) {
  for (const end = Date.now() + limitMs; Date.now() < end; await sleep(100)) if (test()) return;
  throw new Error(`timed out waiting for ${what}`);
}

// A private session bus, on which the application registers its name.
export function startBus() {
  return new Promise((resolve, reject) => {
    const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address'],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    daemon.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ daemon, address: text.trim() });
    });
    daemon.on('error', reject);
    setTimeout(() => reject(new Error('dbus-daemon did not start')), 15000);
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
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    setTimeout(() => reject(new Error('Xvfb did not start')), 15000);
  });
}

// Ends every Xvfb this process started.
export function stopXvfb() {
  for (const xvfb of servers) if (xvfb.exitCode === null) xvfb.kill('SIGTERM');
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

function tool(display, file, args) {
  return new Promise((resolve, reject) => {
    execFile(file, args, { env: { ...process.env, DISPLAY: display }, timeout: 15000 }, (error, stdout) =>
      error ? reject(error) : resolve(stdout.trim()));
  });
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
