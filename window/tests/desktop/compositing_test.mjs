// The real window under Xvfb, whose GL is Mesa's llvmpipe: the page is
// composited and WebKit's web process paints on the processor, unless the
// author's setting keeps WebKit's own painting or turns compositing off.
// Usage: node compositing_test.mjs <probe binary> <folder of probe scripts>
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { desktopSession, probeResult, runLive, studioEnvironment, webProcessBelow } from './live.mjs';

const [probeBin, scripts] = process.argv.slice(2);
const session = desktopSession('morv-compositing-');
const painting = 'WEBKIT_SKIA_ENABLE_CPU_RENDERING';

// Whether the page is composited, and the painting switch its web process was
// started with (none: WebKit's own way), read while the window lingers.
async function drawn(name, setting) {
  const env = studioEnvironment(session.display, join(session.root, name));
  for (const key of ['MORVELTA_COMPOSITING', 'WEBKIT_DISABLE_COMPOSITING_MODE', painting]) delete env[key];
  if (setting) env.MORVELTA_COMPOSITING = setting;
  let switched;
  const result = await runLive(probeBin, [join(scripts, 'compositing_run.js'), '1000'], env, (line, _answer, child) => {
    if (!line.startsWith('PROBE ')) return;
    const web = webProcessBelow(child.pid);
    switched = web ? (web.env.get(painting) ?? 'none') : 'no web process found';
  }, 120000);
  return { composited: probeResult(result).composited, painting: switched };
}

describe('compositing', () => {
  const cases = [
    { name: 'software GL: composited, painted on the processor', setting: undefined, composited: true, painting: '1' },
    { name: 'the setting "auto" decides the same', setting: 'auto', composited: true, painting: '1' },
    { name: 'the setting "on" keeps WebKit\'s own painting', setting: 'on', composited: true, painting: 'none' },
    { name: 'the setting "off" turns compositing off', setting: 'off', composited: false, painting: 'none' },
  ];
  for (const { name, setting, composited, painting: expected } of cases) {
    it(name, { timeout: 150000 }, async () => {
      assert.deepEqual(await drawn(name.replace(/\W+/g, '-'), setting), { composited, painting: expected });
    });
  }
});
