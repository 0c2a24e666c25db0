// What the benches that set the studio's window beside Chromium share: one
// Xvfb of their own, the tree's web bundle served on 127.0.0.1, Debian's
// Chromium headed on that display without a GPU, and a page script of this
// folder run in either after page_waits.js, whose steps (`step` in the
// script) the bench answers. Whatever happens, nothing a run started is left
// running.
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { descendants } from '../../testing/processes.mjs';
import { serveDir } from '../../web/e2e/serve.mjs';
import { runLive, startXvfb, stopPrograms, stopXvfb } from '../../window/tests/desktop/live.mjs';
import { endHelpers, freshEnvironment, removeHome } from './programs.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(join(here, '../../web/package.json'))('playwright-core');

export const size = { width: 1320, height: 860 };

// A page script of this folder as it runs: after what they share.
const pageScript = (name) => ['page_waits.js', name].map((file) => readFileSync(join(here, file), 'utf8')).join('\n');

// 'yes', 'no' or 'mixed': whether the window's page was composited in each sample.
export function composited(samples) {
  if (samples.every((s) => s.composited)) return 'yes';
  return samples.some((s) => s.composited) ? 'mixed' : 'no';
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Starts the display, the server and the browser; `bundle` is the web bundle
// the tree embeds. The answer's `close` ends them (exit ends them anyway).
export async function besideChromium(prefix, bundle) {
  const scratch = mkdtempSync(join(tmpdir(), prefix));
  let browser = null;
  let server = null;
  process.on('exit', () => {
    stopPrograms();
    stopXvfb();
    removeHome(scratch);
  });
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));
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

  // The probe build runs the page script `name` in the studio's window on a
  // fresh home; `onStep(message)` answers each step.
  async function inWindow(probe, name, onStep = async () => {}) {
    const home = mkdtempSync(join(scratch, 'window-'));
    const script = join(home, name);
    writeFileSync(script, pageScript(name));
    let pids = [];
    let failed = null;
    const run = await runLive(probe, [script, '0', `${size.width}x${size.height}`],
      freshEnvironment(home, display), (line, answer, child) => {
        if (line.startsWith('PROBE ')) pids = [child.pid, ...descendants(child.pid)];
        if (!line.startsWith('STEP ')) return;
        onStep(JSON.parse(line.slice('STEP '.length))).catch((error) => (failed = error)).finally(() => answer('done'));
      }, 180000);
    await endHelpers(pids);
    removeHome(home);
    if (failed) throw failed;
    const line = run.stdout.split('\n').find((l) => l.startsWith('PROBE '));
    if (!line) throw new Error(`the window gave no figure: ${run.stdout}${run.stderr.slice(-2000)}`);
    return JSON.parse(line.slice('PROBE '.length));
  }

  // The same page script in a page of the bundle in a fresh Chromium window;
  // `onStep(message, page)` answers each step.
  async function inChromium(name, onStep = async () => {}) {
    const context = await browser.newContext({ viewport: size, locale: 'ja-JP' });
    try {
      const page = await context.newPage();
      await page.exposeFunction('benchStep', (message) => onStep(message, page));
      await page.goto(server.url);
      await page.waitForSelector('#root > *');
      return await page.evaluate(`(async () => {\n${pageScript(name)}\n})()`);
    } finally {
      await context.close();
    }
  }

  async function close() {
    await browser?.close();
    server?.close();
    stopPrograms();
    stopXvfb();
    removeHome(scratch);
  }

  return { display, inWindow, inChromium, close };
}

// Runs `measure(run)` beside Chromium and ends this process: with 0 when it
// found the window within its targets (returned true), else with 1.
export async function benchBesideChromium(prefix, bundle, measure) {
  let status = 1;
  let run = null;
  try {
    run = await besideChromium(prefix, bundle);
    status = (await measure(run)) ? 0 : 1;
  } catch (error) {
    console.error(error.stack ?? String(error));
  } finally {
    await run?.close();
  }
  process.exit(status);
}
