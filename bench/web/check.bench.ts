// Page check and whole-work check timings on a generated 200-page B5 work.
import { checkWork, DEFAULT_SHOT_WIDTHS } from '../../web/check';
import { checkPageFresh } from '../../web/check/check-page';
import { B5, generatedPages } from './pages';
import { quantileColumns, quantiles, type Quantiles } from './stats';

const PAGES = 200;
const pages = generatedPages(PAGES);
const work = { meta: { direction: 'rtl', pageSize: 'B5' as const }, pages };

function time(fn: () => void): number {
  const t0 = performance.now();
  fn();
  return performance.now() - t0;
}

const fresh = () => pages.map((p) => ({ ...p }));

// Warm the JIT the way a running studio is warm.
for (let r = 0; r < 3; r++) for (const p of pages) checkPageFresh(p, 'rtl', B5, DEFAULT_SHOT_WIDTHS);

const perPage: number[] = [];
for (let r = 0; r < 5; r++) for (const p of pages) perPage.push(time(() => checkPageFresh(p, 'rtl', B5, DEFAULT_SHOT_WIDTHS)));

const cold: number[] = [];
for (let r = 0; r < 10; r++) {
  const copy = { ...work, pages: fresh() };
  cold.push(time(() => checkWork(copy, B5)));
}

// Each round replaces one page by a new object, as an edit does, and re-checks the work.
let current = { ...work, pages: fresh() };
checkWork(current, B5);
const edit: number[] = [];
for (let r = 0; r < 200; r++) {
  const k = (r * 37) % PAGES;
  const next = [...current.pages];
  next[k] = { ...next[k] };
  current = { ...current, pages: next };
  edit.push(time(() => checkWork(current, B5)));
}

const panels = pages.reduce((s, p) => s + p.panels.length, 0);
const row = (name: string, q: Quantiles, target: number) =>
  console.log(`${name.padEnd(34)}${quantileColumns(q)}  ≤ ${target} ms  ${q.p95 <= target ? 'ok' : 'OVER'}`);

const issues = checkWork(current, B5).total;
console.log(`check: ${PAGES} pages, ${panels} panels, ${issues} issues, B5 grid 260 × 184 (ms: median, p95, max)`);
row('checkPage, one page, uncached', quantiles(perPage), 4);
console.log(`${'checkWork, 200 pages, cold'.padEnd(34)}${quantileColumns(quantiles(cold))}`);
row('checkWork after a one-page edit', quantiles(edit), 8);
