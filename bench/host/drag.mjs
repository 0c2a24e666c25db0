// The drag figure: a balloon on the Lettering stage dragged with its pointer
// moved every frame (drag_frames.js), in the studio's window and in Chromium
// showing the same web bundle, both on the same Xvfb. The frame interval is
// the median gap between requestAnimationFrame stamps.
// Usage: node bench/host/drag.mjs [build dir] [rounds, default 5]
import { mkdtempSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { descendants } from '../../testing/processes.mjs';
import { serveDir } from '../../web/e2e/serve.mjs';
import { runLive, startXvfb, stopPrograms, stopXvfb } from '../../window/tests/desktop/live.mjs';
import { buildDir, endHelpers, freshEnvironment, probeProgram, removeHome, webBundle } from './programs.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(join(here, '../../web/package.json'))('playwright-core');
const build = buildDir(process.argv[2]);
const rounds = Number(process.argv[3] ?? 5);
const target = 1.15;
const probe = probeProgram(build);
const bundle = webBundle(build);
const script = readFileSync(join(here, 'drag_frames.js'), 'utf8');
const scratch = mkdtempSync(join(tmpdir(), 'morv-drag-'));
const size = { width: 1320, height: 860 };

let browser = null;
let server = null;
// Whatever happens, nothing this run started is left running (playwright
// ends its browser on exit itself).
process.on('exit', () => {
  stopPrograms();
  stopXvfb();
  removeHome(scratch);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

async function inWindow(display) {
  const home = mkdtempSync(join(scratch, 'window-'));
  let pids = [];
  const run = await runLive(probe, [join(here, 'drag_frames.js'), '0', `${size.width}x${size.height}`],
    freshEnvironment(home, display), (line, _answer, child) => {
      if (line.startsWith('PROBE ')) pids = [child.pid, ...descendants(child.pid)];
    }, 120000);
  await endHelpers(pids);
  removeHome(home);
  const line = run.stdout.split('\n').find((l) => l.startsWith('PROBE '));
  if (!line) throw new Error(`the window gave no figure: ${run.stdout}${run.stderr.slice(-2000)}`);
  return JSON.parse(line.slice('PROBE '.length));
}

async function inChromium() {
  const context = await browser.newContext({ viewport: size, locale: 'ja-JP' });
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#root > *');
    return await page.evaluate(`(async () => {\n${script}\n})()`);
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

let status = 1;
try {
  const display = await startXvfb();
  server = await serveDir(bundle);
  // Headed on the same display, without a GPU, as the window paints there.
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: false,
    env: { ...process.env, DISPLAY: display },
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--window-size=${size.width},${size.height}`],
  });
  const samples = { window: [], chromium: [] };
  for (let i = 0; i < rounds; i += 1) {
    // The order turns so that neither always runs on a warmer machine.
    for (const kind of i % 2 ? ['chromium', 'window'] : ['window', 'chromium']) {
      samples[kind].push(kind === 'window' ? await inWindow(display) : await inChromium());
    }
  }
  if (process.env.MORV_BENCH_SAMPLES) console.log(JSON.stringify(samples));
  const of = (kind, key) => median(samples[kind].map((s) => s[key]));
  const ratio = of('window', 'frameMs') / of('chromium', 'frameMs');
  console.log(`balloon dragged every frame on the Lettering stage (median of ${rounds} runs, each the median of`
    + ' 120 frames; 90th percentile in brackets)');
  console.log(`window ${of('window', 'frameMs').toFixed(1)} ms (${of('window', 'frameP90Ms').toFixed(1)}),`
    + ` ${of('window', 'frames')} frames drawn in ${of('window', 'spanMs').toFixed(0)} ms, the page's own every`
    + ` ${of('window', 'pageFrameMs').toFixed(1)} ms,`
    + ` composited: ${samples.window.every((s) => s.composited) ? 'yes' : samples.window.some((s) => s.composited) ? 'mixed' : 'no'}`);
  console.log(`Chromium ${of('chromium', 'frameMs').toFixed(1)} ms (${of('chromium', 'frameP90Ms').toFixed(1)})`);
  console.log(`ratio ${ratio.toFixed(2)}x   target <= ${target}x Chromium`);
  const pass = ratio <= target;
  console.log(pass ? 'within target' : 'OUTSIDE target');
  status = pass ? 0 : 1;
} catch (error) {
  console.error(error.stack ?? String(error));
} finally {
  await browser?.close();
  server?.close();
  stopPrograms();
  stopXvfb();
  removeHome(scratch);
}
process.exit(status);
