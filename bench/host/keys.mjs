// The key figure: a burst of 30 keys typed with the display's keyboard
// (xdotool) into the Lettering stage's text of a balloon and into the chat
// composer (keys_burst.js), in the studio's window and in Chromium showing the
// same web bundle, both on the same Xvfb; a key's cost is the interval between
// the keydown events the page handles while the burst drains. Each round also
// drags a balloon in both (drag_frames.js), so that the drag's ratio comes
// from the same run. With --busy, 8 busy loops spin on the processors
// throughout both programs' runs, as a machine loaded by other work.
// Usage: node bench/host/keys.mjs [build dir] [rounds, default 5] [--busy]
import { loadavg } from 'node:os';
import { studioWindow, xdotool } from '../../window/tests/desktop/live.mjs';
import { benchBesideChromium, composited, median } from './beside_chromium.mjs';
import { startBusyLoops } from './busy.mjs';
import { buildDir, probeProgram, webBundle } from './programs.mjs';

const busy = process.argv.includes('--busy');
const [named, roundsNamed] = process.argv.slice(2).filter((arg) => arg !== '--busy');
const build = buildDir(named);
const rounds = Number(roundsNamed ?? 5);
const busyLoops = 8;
const dragTarget = 1.15;
const probe = probeProgram(build);
const fields = ['lettering', 'chat'];

// A key's cost may be twice Chromium's, or 5 ms more where that is more.
const keyBound = (chromiumMs) => Math.max(2 * chromiumMs, chromiumMs + 5);

const load = () => loadavg()[0].toFixed(1);
const loadBefore = load();
const loads = [];
await benchBesideChromium('morv-keys-', webBundle(build), async (run) => {
  const { display } = run;
  // The press as the pointer makes it, the pointer resting first; then the burst
  // to whatever has the keyboard, which is the window under the pointer.
  const keys = async (message, at) => {
    if (message.click) await xdotool(display, 'mousemove', ...await at(message.click), 'sleep', '0.2', 'click', '1');
    if (message.type) await xdotool(display, 'type', '--delay', '0', message.type);
  };
  // Where the pointer goes for a point of the page: the window's coordinates are the page's.
  const inWindowAt = async ({ x, y }) => ['--window', await studioWindow(display), String(x), String(y)];
  // Chromium's page starts below its tab strip and tool bar.
  const inChromiumAt = (page) => async ({ x, y }) => {
    const origin = await page.evaluate(() => ({ x: screenX + outerWidth - innerWidth, y: screenY + outerHeight - innerHeight }));
    return [String(origin.x + x), String(origin.y + y)];
  };
  const measure = {
    window: async () => ({
      keys: await run.inWindow(probe, 'keys_burst.js', (message) => keys(message, inWindowAt)),
      drag: await run.inWindow(probe, 'drag_frames.js'),
    }),
    chromium: async () => ({
      keys: await run.inChromium('keys_burst.js', (message, page) => keys(message, inChromiumAt(page))),
      drag: await run.inChromium('drag_frames.js'),
    }),
  };
  const samples = { window: [], chromium: [] };
  const loops = busy ? startBusyLoops(busyLoops) : null;
  try {
    for (let i = 0; i < rounds; i += 1) {
      // The order turns so that neither always runs on a warmer machine.
      for (const kind of i % 2 ? ['chromium', 'window'] : ['window', 'chromium']) samples[kind].push(await measure[kind]());
      loads.push(load());
    }
  } finally {
    loops?.end();
  }
  if (process.env.MORV_BENCH_SAMPLES) console.log(JSON.stringify(samples));
  const of = (kind, pick) => median(samples[kind].map(pick));
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`${busy ? `${busyLoops} busy loops running; ` : ''}load average ${loadBefore} before,`
    + ` ${loads.join(', ')} after each round; window composited: ${composited(samples.window.map((s) => s.keys))}`);
  console.log(`a key while a burst of 30 drains (median of ${rounds} runs, each the median of 29 intervals;`
    + ' 90th percentile in brackets)');
  let pass = true;
  for (const field of fields) {
    const window = of('window', (s) => s.keys[field].keyMs);
    const chromium = of('chromium', (s) => s.keys[field].keyMs);
    const within = window <= keyBound(chromium);
    pass &&= within;
    console.log(`${field.padEnd(9)} window ${ms(window)} (${ms(of('window', (s) => s.keys[field].keyP90Ms))}),`
      + ` Chromium ${ms(chromium)} (${ms(of('chromium', (s) => s.keys[field].keyP90Ms))}),`
      + ` ${(window / chromium).toFixed(2)}x   target <= ${ms(keyBound(chromium))}: ${within ? 'within' : 'OUTSIDE'}`);
  }
  const dragWindow = of('window', (s) => s.drag.frameMs);
  const dragChromium = of('chromium', (s) => s.drag.frameMs);
  const dragRatio = dragWindow / dragChromium;
  pass &&= dragRatio <= dragTarget;
  console.log(`balloon drag: window ${ms(dragWindow)} (${ms(of('window', (s) => s.drag.frameP90Ms))}),`
    + ` Chromium ${ms(dragChromium)} (${ms(of('chromium', (s) => s.drag.frameP90Ms))}),`
    + ` ${dragRatio.toFixed(2)}x   target <= ${dragTarget}x`);
  console.log(pass ? 'within targets' : 'OUTSIDE targets');
  return pass;
});
