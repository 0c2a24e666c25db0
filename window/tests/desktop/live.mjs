// Driving the real window while its probe runs: lines of its output as they
// come, the pointer and keys through xdotool, screenshots through ImageMagick.
import { execFile, spawn } from 'node:child_process';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Runs a program to its end with a time limit, handing each line of its
// standard output to `onLine` as it arrives, with a way to answer it on the
// program's standard input; resolves with status and output.
export function runLive(file, args, env, onLine, limitMs = 90000) {
  return new Promise((resolve) => {
    const child = spawn(file, args, { env, stdio: ['pipe', 'pipe', 'pipe'] });
    const answer = (text) => child.stdin.write(`${text}\n`);
    let stdout = '';
    let stderr = '';
    let pending = '';
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      pending += chunk;
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) onLine(line, answer);
    });
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), limitMs);
    child.on('exit', (status, signal) => {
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
