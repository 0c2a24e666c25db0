// The drag figure: a balloon on the Lettering stage dragged with its pointer
// moved every frame (drag_frames.js), in the studio's window and in Chromium
// showing the same web bundle, both on the same Xvfb. The frame interval is
// the median gap between requestAnimationFrame stamps.
// Usage: node bench/host/drag.mjs [build dir] [rounds, default 5]
import { benchBesideChromium, composited, median } from './beside_chromium.mjs';
import { buildDir, probeProgram, webBundle } from './programs.mjs';

const build = buildDir(process.argv[2]);
const rounds = Number(process.argv[3] ?? 5);
const target = 1.15;
const probe = probeProgram(build);

await benchBesideChromium('morv-drag-', webBundle(build), async (run) => {
  const samples = { window: [], chromium: [] };
  for (let i = 0; i < rounds; i += 1) {
    // The order turns so that neither always runs on a warmer machine.
    for (const kind of i % 2 ? ['chromium', 'window'] : ['window', 'chromium']) {
      samples[kind].push(kind === 'window' ? await run.inWindow(probe, 'drag_frames.js')
        : await run.inChromium('drag_frames.js'));
    }
  }
  if (process.env.MORV_BENCH_SAMPLES) console.log(JSON.stringify(samples));
  const of = (kind, key) => median(samples[kind].map((s) => s[key]));
  const ratio = of('window', 'frameMs') / of('chromium', 'frameMs');
  console.log(`balloon dragged every frame on the Lettering stage (median of ${rounds} runs, each the median of`
    + ' 120 frames; 90th percentile in brackets)');
  console.log(`window ${of('window', 'frameMs').toFixed(1)} ms (${of('window', 'frameP90Ms').toFixed(1)}),`
    + ` ${of('window', 'frames')} frames drawn in ${of('window', 'spanMs').toFixed(0)} ms, the page's own every`
    + ` ${of('window', 'pageFrameMs').toFixed(1)} ms, composited: ${composited(samples.window)}`);
  console.log(`Chromium ${of('chromium', 'frameMs').toFixed(1)} ms (${of('chromium', 'frameP90Ms').toFixed(1)})`);
  console.log(`ratio ${ratio.toFixed(2)}x   target <= ${target}x Chromium`);
  const pass = ratio <= target;
  console.log(pass ? 'within target' : 'OUTSIDE target');
  return pass;
});
