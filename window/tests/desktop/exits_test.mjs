// The real window's ends and restarts say what happened and leave nothing
// behind: standard error stays free of failure texts, GLib's CRITICAL lines and
// warnings on a start, a second launch, Ctrl+Q, a close from outside and a
// restart, and a restart leaves no zombie under the new program. A quit or a
// restart during an agent run leaves no process of the run, not even one that
// left the agent's group and environment.
// Usage: node exits_test.mjs <probe binary> <morvelta binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`> <close_window binary>
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  closeWindow, desktopSession, running, sleep, startProgram, studioEnvironment, visibleWindows, waitFor, xdotool,
  zombies,
} from './live.mjs';

const [probeBin, appBin, scripts, standInDir, closeBin] = process.argv.slice(2);
const session = desktopSession('morv-exits-', { bus: true });

const environment = (name) => studioEnvironment(session.display, join(session.root, name), { bus: session.bus });

// What the program itself wrote on standard error that a normal run never
// writes. The notes of GTK and WebKit on the missing accessibility bus are the
// toolkit's own.
function complaints(stderr) {
  return stderr.split('\n').filter((line) => /CRITICAL|WARNING|できませんでした/.test(line))
    .filter((line) => !/accessibility bus|a11y bus|Failed to connect to bus/.test(line));
}

// The pids in `file`, one a line.
function listed(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean).map(Number) : [];
}

// The environment of a program whose agent leaves, once started, a process
// outside its group with an empty environment and another that wiped its
// own; the agent and both are listed in `dump`/pids, and then it never ends.
function agentEnvironment(name, dump) {
  return studioEnvironment(session.display, join(session.root, name),
    { bus: session.bus, agent: standInDir, MORV_CODEX_SCENARIO: 'escape-hang', MORV_CODEX_DUMP: dump });
}

describe('exits', () => {
  it('a start, a second launch and Ctrl+Q write nothing on standard error', async () => {
    const { display } = session;
    const env = environment('keys');
    const first = startProgram(appBin, [], env);
    try {
      await waitFor('the window', () => visibleWindows(display).length === 1);
      const second = startProgram(appBin, [], env);
      assert.deepEqual(await second.end(20000), { status: 0, signal: null }, second.seen.stderr);
      assert.deepEqual(complaints(second.seen.stderr), [], 'second launch');
      await xdotool(display, 'windowfocus', '--sync', visibleWindows(display)[0], 'key', 'ctrl+q');
      assert.deepEqual(await first.end(30000), { status: 0, signal: null }, first.seen.stderr);
      assert.deepEqual(complaints(first.seen.stderr), [], 'start and Ctrl+Q');
    } finally {
      first.child.kill('SIGKILL');
    }
  });

  it('a close of the window and an end asked from outside write nothing on standard error', async () => {
    const { display } = session;
    for (const [how, close] of [
      ['window close', () => closeWindow(display, closeBin, visibleWindows(display)[0])],
      ['SIGTERM', (app) => app.child.kill('SIGTERM')],
    ]) {
      const app = startProgram(appBin, [], environment('close'));
      try {
        await waitFor('the window', () => visibleWindows(display).length === 1);
        close(app);
        assert.deepEqual(await app.end(30000), { status: 0, signal: null }, `${how}: ${app.seen.stderr}`);
        assert.deepEqual(complaints(app.seen.stderr), [], how);
      } finally {
        app.child.kill('SIGKILL');
      }
    }
  });

  it('a quit during an agent run leaves no process of the run', async () => {
    const dump = join(session.root, 'quit-dump');
    mkdirSync(dump);
    const app = startProgram(probeBin, [join(scripts, 'art_left_running.js')], agentEnvironment('quit', dump));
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

  it('a restart during an agent run: the new program runs in place, nothing on standard error, no zombies, no process of the run', async () => {
    const { root } = session;
    const dump = join(root, 'restart-dump');
    const appDir = join(root, 'restart-app');
    const marker = join(root, 'restart-marker');
    mkdirSync(dump);
    mkdirSync(appDir);
    const program = join(appDir, 'morvelta');
    copyFileSync(probeBin, program);
    const app = startProgram(program, [join(scripts, 'restart_run.js')], agentEnvironment('restart', dump));
    let pids = [];
    try {
      await waitFor('the agent and what it left', () => (pids = listed(join(dump, 'pids'))).length === 3);
      // The new program is the studio again, in the same process, left idle a while.
      writeFileSync(`${program}.new`,
        `#!/bin/sh\necho "$$" > '${marker}'\nexec '${probeBin}' '${join(scripts, 'idle_run.js')}' 8000\n`, { mode: 0o755 });
      renameSync(`${program}.new`, program);
      writeFileSync(join(root, 'restart', 'data', 'app.morvelta.desktop', 'art', `${'a'.repeat(64)}.png`), 'go');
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
});
