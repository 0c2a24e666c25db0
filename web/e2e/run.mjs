// Browser end-to-end tests: builds the bundle (or takes --dist), serves it on 127.0.0.1 and drives
// Debian's Chromium through playwright-core. Writes {passed, failed} to --results.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveDir } from './serve.mjs';
import { tests } from './tests.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = join(here, '..');
const args = process.argv.slice(2);
const resultsPath = args.includes('--results') ? args[args.indexOf('--results') + 1] : null;
const shotDir = args.includes('--shots') ? args[args.indexOf('--shots') + 1] : null;
// --dist names a bundle already built (the test command builds one for every use).
const distDir = args.includes('--dist') ? args[args.indexOf('--dist') + 1] : null;

if (!distDir) execFileSync('npx', ['vite', 'build', '--logLevel', 'warn'], { cwd: webDir, stdio: 'inherit' });

const server = await serveDir(distDir ? resolve(distDir) : join(webDir, 'dist'));
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // Every new page's window would otherwise load the address bar's pop-up
    // pages in renderers of their own: two thirds of each test's processor time.
    '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup,WebUIOmniboxFullPopup',
  ],
});
// playwright gives every launch a fresh, empty profile of its own.

let passed = 0;
let failed = 0;
for (const t of tests) {
  const context = await browser.newContext({ viewport: { width: 1320, height: 860 }, locale: t.locale ?? 'ja-JP' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const started = Date.now();
  try {
    await Promise.race([
      t.run({ page, base: server.url, shot: (name) => shotDir && page.screenshot({ path: join(shotDir, `${name}.png`) }) }),
      new Promise((_, reject) => setTimeout(() => reject(new Error('timed out after 30 s')), 30_000)),
    ]);
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
    passed++;
    console.log(`  ok   ${t.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`  FAIL ${t.name}: ${e instanceof Error ? e.message : e}`);
  } finally {
    await context.close();
  }
}
await browser.close();
server.close();

console.log(`e2e: ${passed} passed, ${failed} failed`);
if (resultsPath) writeFileSync(resultsPath, JSON.stringify({ passed, failed }));
process.exit(failed ? 1 : 0);
