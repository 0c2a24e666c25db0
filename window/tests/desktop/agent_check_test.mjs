// The real window under Xvfb, with the stand-in agent first on PATH: an agent
// whose first `codex --version` takes 8 s, longer than the check waits, and
// one whose `--version` fails. Neither window shows the browser's text that
// sends the author to the app; the slow one is checked again and found.
// Usage: node agent_check_test.mjs <probe binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`>
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { runLive, startXvfb, stopXvfb } from './live.mjs';

const [probeBin, scripts, standInDir] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-agent-check-'));
// What the browser says (it has no agent): never in the desktop window.
const BROWSER_TEXT = /アプリ（|start\.sh/;

function environment(display, name, scenario) {
  const home = join(root, name);
  const dump = join(home, 'dump');
  mkdirSync(dump, { recursive: true });
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display, PATH: `${standInDir}${delimiter}${process.env.PATH}`,
    MORV_CODEX_SCENARIO: scenario, MORV_CODEX_DUMP: dump };
  for (const name of ['WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'CODEX_HOME']) delete env[name];
  return { env, dump };
}

async function pane(display, name, scenario) {
  const { env, dump } = environment(display, name, scenario);
  const result = await runLive(probeBin, [join(scripts, 'agent_check_run.js')], env, () => {}, 120000);
  const line = result.stdout.split('\n').find((l) => l.startsWith('PROBE'));
  assert.ok(line?.startsWith('PROBE '), `${name}: no probe result: ${result.stdout}${result.stderr.slice(-2000)}`);
  assert.deepEqual([result.status, result.signal], [0, null], result.stderr.slice(-2000));
  const starts = join(dump, 'version-starts');
  return { out: JSON.parse(line.slice('PROBE '.length)),
    starts: existsSync(starts) ? readFileSync(starts, 'utf8').split('\n').filter(Boolean).length : 0 };
}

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

try {
  const display = await startXvfb();
  const [late, fails] = await Promise.allSettled([pane(display, 'late', 'version-late-once'),
    pane(display, 'fails', 'version-fails')]);

  await check('an agent that answers late: the pane says codex is not answering, then checks again and finds it', () => {
    if (late.status === 'rejected') throw late.reason;
    const { out, starts } = late.value;
    assert.match(out.first.notice ?? '', /^Codex CLI が応答しません（codex --version が/, JSON.stringify(out));
    assert.doesNotMatch(out.first.notice, BROWSER_TEXT);
    assert.equal(out.first.disabled, 0, 'a check without an answer closes no ask');
    assert.deepEqual(out.soon, out.first, 'opened again at once');
    assert.deepEqual(out.later, { notice: null, asks: out.first.asks, disabled: 0 }, 'opened again a few seconds on');
    assert.equal(starts, 2, 'the first check and one more');
  });

  await check('an agent whose --version fails: the pane names codex and what to do, every ask closed', () => {
    if (fails.status === 'rejected') throw fails.reason;
    const { out } = fails.value;
    assert.match(out.first.notice ?? '', /^Codex CLI を使えません（codex --version が/, JSON.stringify(out));
    assert.doesNotMatch(out.first.notice, BROWSER_TEXT);
    assert.equal(out.first.disabled, out.first.asks);
    assert.ok(out.first.asks > 0);
  });
} catch (error) {
  failures += 1;
  console.log(`not ok - setup\n${error.stack ?? error}`);
} finally {
  stopXvfb();
  rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
if (failures > 0) {
  console.log(`${failures} failed`);
  process.exit(1);
}
