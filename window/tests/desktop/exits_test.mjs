// The real window's ends and restarts say what happened and leave nothing
// behind: standard error stays free of failure texts, GLib's CRITICAL lines and
// warnings on a start, a second launch, Ctrl+Q, a close from outside and a
// restart, and a restart leaves no zombie under the new program. A quit or a
// restart during an agent run leaves no process of the run, not even one that
// left the agent's group and environment.
// Usage: node exits_test.mjs <probe binary> <morvelta binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`> <close_window binary>
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { sleep, startXvfb, stopXvfb, waitFor, startBus } from './live.mjs';
import { descendants } from '../../../testing/processes.mjs';

const [probeBin, appBin, scripts, standInDir, closeBin] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-exits-'));
let failures = 0;

async function check(name, body) {
  try {
    await body();
    console.log(`ok - ${name}`);
  } catch (error) {
    failures += 1;
    console.log(`not ok - ${name}\n${error.stack ?? error}`);
  }
}

function environment(display, home, bus) {
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: bus.address };
  delete env.WAYLAND_DISPLAY;
  return env;
}

// A program started in the background, its standard error collected.
function start(file, args, env) {
  const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const seen = { stdout: '', stderr: '' };
  child.stdout.on('data', (chunk) => (seen.stdout += chunk));
  child.stderr.on('data', (chunk) => (seen.stderr += chunk));
  const ended = new Promise((done) => child.on('exit', (status, signal) => done({ status, signal })));
  return { child, seen, ended, end: (limitMs) => Promise.race([ended, sleep(limitMs).then(() => null)]) };
}

// What the program itself wrote on standard error that a normal run never
// writes. The notes of GTK and WebKit on the missing accessibility bus are the
// toolkit's own.
function complaints(stderr) {
  return stderr.split('\n').filter((line) => /CRITICAL|WARNING|できませんでした/.test(line))
    .filter((line) => !/accessibility bus|a11y bus|Failed to connect to bus/.test(line));
}

function windows(display) {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^morvelta$'],
      { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).split('\n').filter(Boolean);
  } catch {
    return [];  // xdotool ends with 1 when it finds none
  }
}

// The children of `pid` that ended and were never reaped.
function zombies(pid) {
  return descendants(pid).filter((child) => {
    try {
      const stat = readFileSync(`/proc/${child}/stat`, 'utf8');
      return stat[stat.lastIndexOf(')') + 2] === 'Z';
    } catch {
      return false;
    }
  });
}

// The pids in `file`, one a line.
function listed(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean).map(Number) : [];
}

// True while `pid` runs; a zombie has ended.
function running(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat[stat.lastIndexOf(')') + 2] !== 'Z';
  } catch {
    return false;
  }
}

// The environment of a program whose agent leaves, once started, a process
// outside its group with an empty environment and another that wiped its
// own; the agent and both are listed in `dump`/pids, and then it never ends.
function agentEnvironment(display, home, dump) {
  const env = environment(display, home, bus);
  env.PATH = `${standInDir}${delimiter}${env.PATH}`;
  env.MORV_CODEX_SCENARIO = 'escape-hang';
  env.MORV_CODEX_DUMP = dump;
  delete env.CODEX_HOME;
  return env;
}

let bus;
try {
  const display = await startXvfb();
  bus = await startBus();

  await check('a start, a second launch and Ctrl+Q write nothing on standard error', async () => {
    const env = environment(display, join(root, 'keys'), bus);
    const first = start(appBin, [], env);
    try {
      await waitFor('the window', () => windows(display).length === 1);
      const second = start(appBin, [], env);
      assert.deepEqual(await second.end(20000), { status: 0, signal: null }, second.seen.stderr);
      assert.deepEqual(complaints(second.seen.stderr), [], 'second launch');
      execFileSync('xdotool', ['windowfocus', '--sync', windows(display)[0], 'key', 'ctrl+q'],
        { env: { ...process.env, DISPLAY: display } });
      assert.deepEqual(await first.end(30000), { status: 0, signal: null }, first.seen.stderr);
      assert.deepEqual(complaints(first.seen.stderr), [], 'start and Ctrl+Q');
    } finally {
      first.child.kill('SIGKILL');
    }
  });

  await check('a close of the window and an end asked from outside write nothing on standard error', async () => {
    for (const [how, close] of [
      ['window close', () => execFileSync(closeBin, [windows(display)[0]], { env: { ...process.env, DISPLAY: display } })],
      ['SIGTERM', (app) => app.child.kill('SIGTERM')],
    ]) {
      const app = start(appBin, [], environment(display, join(root, 'close'), bus));
      try {
        await waitFor('the window', () => windows(display).length === 1);
        close(app);
        assert.deepEqual(await app.end(30000), { status: 0, signal: null }, `${how}: ${app.seen.stderr}`);
        assert.deepEqual(complaints(app.seen.stderr), [], how);
      } finally {
        app.child.kill('SIGKILL');
      }
    }
  });

  await check('a quit during an agent run leaves no process of the run', async () => {
    const dump = join(root, 'quit-dump');
    mkdirSync(dump);
    const app = start(probeBin, [join(scripts, 'art_left_running.js')], agentEnvironment(display, join(root, 'quit'), dump));
    let pids = [];
    try {
      await waitFor('the agent and what it left', () => (pids = listed(join(dump, 'pids'))).length === 3);
      app.child.kill('SIGTERM');
      assert.deepEqual(await app.end(30000), { status: 0, signal: null }, app.seen.stderr);
      await waitFor('the run to end', () => !pids.some(running), 10000).catch(() => {});
      assert.deepEqual(pids.filter(running), [], 'left running');
    } finally {
      app.child.kill('SIGKILL');
      for (const pid of pids.filter(running)) process.kill(pid, 'SIGKILL');
    }
  });

  await check('a restart during an agent run: the new program runs in place, nothing on standard error, no zombies, no process of the run', async () => {
    const home = join(root, 'restart');
    const dump = join(root, 'restart-dump');
    const appDir = join(root, 'restart-app');
    const marker = join(root, 'restart-marker');
    mkdirSync(dump);
    mkdirSync(appDir);
    const program = join(appDir, 'morvelta');
    copyFileSync(probeBin, program);
    const app = start(program, [join(scripts, 'restart_run.js')], agentEnvironment(display, home, dump));
    let pids = [];
    try {
      await waitFor('the agent and what it left', () => (pids = listed(join(dump, 'pids'))).length === 3);
      // The new program is the studio again, in the same process, left idle a while.
      writeFileSync(`${program}.new`,
        `#!/bin/sh\necho "$$" > '${marker}'\nexec '${probeBin}' '${join(scripts, 'idle_run.js')}' 8000\n`, { mode: 0o755 });
      renameSync(`${program}.new`, program);
      writeFileSync(join(home, 'data', 'app.morvelta.desktop', 'art', `${'a'.repeat(64)}.png`), 'go');
      await waitFor('the new program', () => existsSync(marker) && app.seen.stdout.includes('{"hasBridge":true}'));
      assert.equal(readFileSync(marker, 'utf8').trim(), String(app.child.pid), 'the new program did not run in place');
      await sleep(3000);
      const left = zombies(app.child.pid);
      const stillRunning = pids.filter(running);
      const end = await app.end(60000);
      assert.deepEqual({ left, stillRunning, end, complaints: complaints(app.seen.stderr) },
        { left: [], stillRunning: [], end: { status: 0, signal: null }, complaints: [] }, app.seen.stderr);
    } finally {
      app.child.kill('SIGKILL');
      for (const pid of pids.filter(running)) process.kill(pid, 'SIGKILL');
    }
  });
} catch (error) {
  failures += 1;
  console.log(`not ok - setup\n${error.stack ?? error}`);
} finally {
  if (bus) bus.daemon.kill('SIGTERM');
  stopXvfb();
  rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
console.log(failures === 0 ? 'all exit checks passed' : `${failures} exit check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
