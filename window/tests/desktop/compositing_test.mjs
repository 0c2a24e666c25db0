// The real window under Xvfb, whose GL is Mesa's llvmpipe: the page is drawn
// without compositing, unless the author's setting keeps WebKit's default.
// Usage: node compositing_test.mjs <probe binary> <folder of probe scripts>
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { runLive, startXvfb, stopXvfb } from './live.mjs';

const [probeBin, scripts] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-compositing-'));
let display;

before(async () => {
  display = await startXvfb();
});
after(() => {
  stopXvfb();
  rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

async function composited(name, setting) {
  const home = join(root, name);
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display };
  for (const key of ['WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'MORVELTA_COMPOSITING',
    'WEBKIT_DISABLE_COMPOSITING_MODE']) delete env[key];
  if (setting) env.MORVELTA_COMPOSITING = setting;
  const result = await runLive(probeBin, [join(scripts, 'compositing_run.js')], env, () => {}, 120000);
  const line = result.stdout.split('\n').find((l) => l.startsWith('PROBE'));
  assert.ok(line?.startsWith('PROBE '), `no probe result: ${result.stdout}${result.stderr.slice(-2000)}`);
  assert.equal(result.status, 0, result.stderr.slice(-2000));
  return JSON.parse(line.slice('PROBE '.length)).composited;
}

const cases = [
  { name: 'software GL: no compositing', setting: undefined, expected: false },
  { name: 'the setting "auto" decides the same', setting: 'auto', expected: false },
  { name: 'the setting "on" keeps WebKit\'s compositing', setting: 'on', expected: true },
];
for (const { name, setting, expected } of cases) {
  test(name, { timeout: 150000 }, async () => {
    assert.equal(await composited(name.replace(/\W+/g, '-'), setting), expected);
  });
}
