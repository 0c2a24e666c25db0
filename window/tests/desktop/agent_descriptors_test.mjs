// The agent that the real window starts gets exactly its three standard
// streams, whatever WebKit and the toolkit opened in the host: on a fresh
// start, and in the program that a restart runs in place of the first one
// (which inherits what the first one left open). The stand-in agent writes a
// line of its open descriptors for each start, the probe `--version` too.
// Usage: node agent_descriptors_test.mjs <probe binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`>
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { sleep, startXvfb, stopXvfb, waitFor } from './live.mjs';

const [probeBin, scripts, standInDir] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-agent-fds-'));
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

// A home of its own, the stand-in first on PATH, listing its descriptors into `dump`.
function environment(display, home, dump) {
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display, PATH: `${standInDir}${delimiter}${process.env.PATH}`,
    MORV_CODEX_SCENARIO: 'list-fds', MORV_CODEX_DUMP: dump };
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  delete env.CODEX_HOME;
  return env;
}

// Starts `file` and collects its output; `exit` resolves with status, signal and output.
function start(file, args, env) {
  const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  const exit = new Promise((done) => child.on('exit', (status, signal) => done({ status, signal, output })));
  const timer = setTimeout(() => child.kill('SIGKILL'), 120000);
  exit.finally(() => clearTimeout(timer));
  return { child, exit, output: () => output };
}

// The lines the stand-in wrote to `file`, one for each start.
function starts(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
}

function probeResult(output) {
  const line = output.split('\n').find((l) => l.startsWith('PROBE '));
  assert.ok(line, `no probe result: ${output}`);
  return JSON.parse(line.slice('PROBE '.length));
}

try {
  const display = await startXvfb();

  await check('a fresh start hands the agent and its probe only descriptors 0, 1 and 2', async () => {
    const home = join(root, 'fresh');
    const dump = join(root, 'fresh-dump');
    mkdirSync(dump, { recursive: true });
    const run = start(probeBin, [join(scripts, 'art_run.js')], environment(display, home, dump));
    const end = await run.exit;
    assert.deepEqual([end.status, end.signal], [0, null], end.output);
    const out = probeResult(end.output);
    assert.deepEqual(out.available, { resolved: true });
    assert.equal(out.generated.resolved?.ok, 'true', JSON.stringify(out.generated));
    assert.deepEqual(starts(join(dump, 'fds')), ['0 1 2']);
    const probes = starts(join(dump, 'version-fds'));
    assert.ok(probes.length >= 1, 'the probe never ran');
    for (const line of probes) assert.equal(line, '0 1 2');
  });

  await check('after a restart the program run in place hands the agent only descriptors 0, 1 and 2', async () => {
    const home = join(root, 'restart');
    const dump = join(root, 'restart-dump');
    const appDir = join(root, 'restart-app');
    mkdirSync(dump, { recursive: true });
    mkdirSync(appDir, { recursive: true });
    // The first program runs from a copy; once its agent has run, the copy is
    // replaced by a script that runs the probe with the next script, and the
    // restart runs that in place of the first program.
    const program = join(appDir, 'morvelta');
    copyFileSync(probeBin, program);
    const run = start(program, [join(scripts, 'art_then_restart.js')], environment(display, home, dump));
    try {
      await waitFor('the first agent run', () => starts(join(dump, 'fds')).length === 1);
      writeFileSync(`${program}.new`, `#!/bin/sh\nexec '${probeBin}' '${join(scripts, 'art_run.js')}'\n`, { mode: 0o755 });
      renameSync(`${program}.new`, program);
      writeFileSync(join(home, 'data', 'app.morvelta.desktop', 'art', `${'a'.repeat(64)}.png`), 'go');
      const end = await run.exit;
      assert.deepEqual([end.status, end.signal], [0, null], end.output);
      const out = probeResult(end.output);
      assert.equal(out.generated.resolved?.ok, 'true', JSON.stringify(out.generated));
      assert.deepEqual(starts(join(dump, 'fds')), ['0 1 2', '0 1 2'], 'the agent before and after the restart');
      const probes = starts(join(dump, 'version-fds'));
      assert.ok(probes.length >= 2, 'the probe did not run in both programs');
      for (const line of probes) assert.equal(line, '0 1 2');
    } finally {
      run.child.kill('SIGKILL');
    }
  });
} finally {
  stopXvfb();
  rmSync(root, { recursive: true, force: true });
}

if (failures > 0) {
  console.log(`${failures} failed`);
  process.exit(1);
}
