// The real window under Xvfb, whose GL is Mesa's llvmpipe: the page is drawn
// without compositing, unless the author's setting keeps WebKit's default.
// Usage: node compositing_test.mjs <probe binary> <folder of probe scripts>
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { desktopSession, probeResult, runToEnd, studioEnvironment } from './live.mjs';

const [probeBin, scripts] = process.argv.slice(2);
const session = desktopSession('morv-compositing-');

async function composited(name, setting) {
  const env = studioEnvironment(session.display, join(session.root, name));
  for (const key of ['MORVELTA_COMPOSITING', 'WEBKIT_DISABLE_COMPOSITING_MODE']) delete env[key];
  if (setting) env.MORVELTA_COMPOSITING = setting;
  return probeResult(await runToEnd(probeBin, [join(scripts, 'compositing_run.js')], env, 120000)).composited;
}

describe('compositing', () => {
  const cases = [
    { name: 'software GL: no compositing', setting: undefined, expected: false },
    { name: 'the setting "auto" decides the same', setting: 'auto', expected: false },
    { name: 'the setting "on" keeps WebKit\'s compositing', setting: 'on', expected: true },
  ];
  for (const { name, setting, expected } of cases) {
    it(name, { timeout: 150000 }, async () => {
      assert.equal(await composited(name.replace(/\W+/g, '-'), setting), expected);
    });
  }
});
