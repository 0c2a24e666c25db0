// The real window lives on after art runs the author worked through: each
// round asks for art from the stand-in agent, switches works while it runs,
// takes the answer and leaves the window idle. Rounds run side by side on one
// display, each in its own home.
// Usage: node art_switch_test.mjs <probe binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`>
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { runLive, startXvfb, stopXvfb } from './live.mjs';

const [probeBin, scripts, standInDir] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-art-switch-'));
// Enough rounds that the crash this guards against (about one round in two before it was
// fixed) cannot hide; all side by side, since a round mostly waits.
const ROUNDS = Number(process.env.MORV_ROUNDS ?? 6);
// Idle time after the answers: WebKit drops an idle script context after ten seconds.
const LINGER_MS = 16000;
// Each run outlasts two of WebKit's idle script contexts (see art_switch_run.js).
const AGENT_SECONDS = 25;

function environment(display, home) {
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display, PATH: `${standInDir}${delimiter}${process.env.PATH}`,
    MORV_CODEX_SECONDS: String(AGENT_SECONDS) };
  for (const name of ['WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'CODEX_HOME', 'MORV_CODEX_SCENARIO']) delete env[name];
  return env;
}

async function round(display, name) {
  const env = environment(display, join(root, name));
  const result = await runLive(probeBin, [join(scripts, 'art_switch_run.js'), String(LINGER_MS)], env, () => {}, 180000);
  const line = result.stdout.split('\n').find((l) => l.startsWith('PROBE'));
  assert.deepEqual([result.status, result.signal], [0, null], `${name} ended badly: ${result.stderr.slice(-4000)}`);
  assert.ok(line?.startsWith('PROBE '), `${name}: no probe result: ${result.stdout}`);
  const out = JSON.parse(line.slice('PROBE '.length));
  assert.equal(out.away.length, 3, `${name}: not every switch came while the agent ran`);
  for (const load of [...out.away, ...out.back, ...out.after]) assert.deepEqual(load, { resolved: [] }, name);
  assert.equal(out.generated.length, 2, name);
  for (const generated of out.generated) {
    assert.equal(generated.resolved?.ok, 'true', `${name}: ${JSON.stringify(generated)}`);
    assert.match(generated.resolved.sha256, /^[0-9a-f]{64}$/);
  }
}

let failures = 0;
try {
  const display = await startXvfb();
  const names = Array.from({ length: ROUNDS }, (_, i) => `round-${i}`);
  const ended = await Promise.allSettled(names.map((name) => round(display, name)));
  ended.forEach((end, i) => {
    if (end.status === 'fulfilled') return console.log(`ok - ${names[i]}: art run with switches, then idle`);
    failures += 1;
    console.log(`not ok - ${names[i]}\n${end.reason.stack ?? end.reason}`);
  });
} catch (error) {
  failures += 1;
  console.log(`not ok - setup\n${error.stack ?? error}`);
} finally {
  stopXvfb();
  rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
console.log(failures === 0 ? 'the window lived through every art round' : `${failures} round(s) failed`);
process.exit(failures === 0 ? 0 : 1);
