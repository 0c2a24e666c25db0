import { describe, expect, it } from 'vitest';
import { paper } from '../model';
import { laidOutWorks } from '../works';
import { checkPage } from './check-page';
import { checkWork, documentIssues, shapeOf, type PageShape } from './check-work';
import { measurePage } from './measure';
import { B5, box, pageOf, panel } from '../testing/check';
import { DEFAULT_SHOT_WIDTHS, type CheckPanel, type PageReport } from './types';

const workOf = (pages: CheckPanel[][], direction = 'rtl') => ({
  meta: { direction, pageSize: 'B5' as const },
  pages: pages.map((panels, k) => pageOf(panels, k + 1)),
});

// A row of n equal cells between y0 and y1.
const row = (n: number, y0: number, y1: number, tag: string) =>
  Array.from({ length: n }, (_, k) =>
    panel(`${tag}-${k}`, box(0.09 + (0.82 * k) / n, y0, 0.09 + (0.82 * (k + 1)) / n - 0.01, y1)),
  );
const tiers232 = () => [...row(2, 0.07, 0.3, 'a'), ...row(3, 0.32, 0.6, 'b'), ...row(2, 0.62, 0.93, 'c')];

// Ends on a bleeding, full-width panel that is the largest on its page.
const templatePage = () => [panel('x-1', box(0.09, 0.07, 0.5, 0.3)), panel('x-2', box(-0.06, 0.32, 1.06, 1.06))];
const plainPage = () => [panel('y-1', box(-0.06, 0.07, 0.5, 0.6)), panel('y-2', box(0.52, 0.62, 0.91, 0.93))];

const report = (metrics: Partial<PageReport['metrics']>): PageReport => ({
  page: 1,
  issues: [],
  metrics: { panels: 5, tilted: 0, bleed: 1, ratio: 2, cov: 0.9, fullrun: 1, deform: 1, layers: 0, runs: [], ...metrics },
});
const shape = (tierShape: number[] = [1], templateEnding = false): PageShape => ({ templateEnding, tierShape });

describe('compiled works', () => {
  it.each(laidOutWorks().map((w) => [w.meta.title, w]))('%s checks clean', (_title, work) => {
    const got = checkWork(work);
    expect(got.pages.flatMap((p) => p.issues)).toEqual([]);
    expect(got.document).toEqual([]);
    expect(got.total).toBe(0);
  });

  it('page 1 of the first work measures as laid out', () => {
    const work = laidOutWorks()[0];
    const page = work.pages[0];
    const m = measurePage(page, work.meta.direction, paper('B5'), DEFAULT_SHOT_WIDTHS);
    expect(m.panels.map((p) => p.label)).toEqual(['p1-0', 'p1-1', 'p1-2', 'p1-3', 'p1-4', 'p1-5']);
    expect(m.sample).toEqual([713, 11022, 4488, 2244, 3196, 19372]);
    expect(m.visible[1]).toBe(11022 - 713);
    const got = checkPage(page, work.meta.direction, paper('B5'));
    expect(got.issues).toEqual([]);
    expect(got.metrics).toMatchObject({ bleed: 2, fullrun: 1, tilted: 0, deform: 0, runs: [] });
    expect(got.metrics.ratio).toBe(19372 / 4488);
    expect(got.metrics.cov).toBeCloseTo(0.9477, 4);
  });
});

describe('checkWork', () => {
  it('a work without pages has only the two nothing-at-all issues', () => {
    expect(checkWork(workOf([]))).toEqual({
      pages: [],
      document: [{ code: 'no-deform-at-all' }, { code: 'no-bleed-at-all' }],
      total: 2,
    });
  });

  it('totals the page issues and the whole-work issues', () => {
    const got = checkWork(workOf([[panel('p1-1', box(0.09, 0.07, 0.91, 0.93))]]));
    expect(got.total).toBe(got.pages[0].issues.length + got.document.length);
    expect(got.pages[0].issues.map((i) => i.code)).toContain('single-panel');
  });

  it.each([
    [2, []],
    [3, [{ code: 'same-tier-shape', shape: [2, 3, 2] }]],
  ])('%i pages of rows 2, 3, 2 give %j', (n, want) => {
    const got = checkWork(workOf(Array.from({ length: n }, tiers232))).document;
    expect(got.filter((i) => i.code === 'same-tier-shape')).toEqual(want);
  });

  it.each([
    [[true, true, true, false], [{ code: 'template-last-panel', pages: 3, total: 4 }]],
    [[true, true, false, false], []],
    [[true, true], []],
  ])('template endings %j give %j', (endings, want) => {
    const pages = endings.map((t) => (t ? templatePage() : plainPage()));
    expect(checkWork(workOf(pages)).document.filter((i) => i.code === 'template-last-panel')).toEqual(want);
  });

  it('judges the template ending by the last listed panel, void ones included', () => {
    const endsVoid = [...templatePage(), panel('v', box(0.6, 0.07, 0.9, 0.2), { isVoid: true })];
    expect(shapeOf(pageOf(templatePage())).templateEnding).toBe(true);
    expect(shapeOf(pageOf(endsVoid)).templateEnding).toBe(false);
    expect(shapeOf(pageOf(endsVoid)).tierShape).toEqual([2, 1]);
  });

  it.each([
    ['deformed panel', { deform: 1, bleed: 1 }, []],
    ['bleeding panel', { deform: 1, bleed: 0 }, ['no-bleed-at-all']],
    ['nothing', { deform: 0, bleed: 0 }, ['no-deform-at-all', 'no-bleed-at-all']],
  ])('one %s', (_what, metrics, want) => {
    expect(documentIssues([report(metrics)], [shape()]).map((i) => i.code)).toEqual(want);
  });

  it('void panels neither bleed nor deform', () => {
    const voidBleed = panel('v', box(-0.06, 0.07, 0.5, 0.5), { isVoid: true });
    const codes = checkWork(workOf([[voidBleed, panel('p', box(0.52, 0.07, 0.91, 0.93))]])).document.map((i) => i.code);
    expect(codes).toContain('no-bleed-at-all');
  });

  it.each([
    [[0, 1.2, 1.3, 2.0], [{ code: 'area-ratio-flat-doc', median: 1.3 }]],
    [[0, 0, 1.2, 1.3], []],
    [[1.45, 1.45, 1.0], []],
    [[1.44, 1.45, 1.0, 3], []],
  ])('page ratios %j give %j', (ratios, want) => {
    const got = documentIssues(
      ratios.map((ratio) => report({ ratio })),
      ratios.map((_, k) => shape([k + 1])),
    );
    expect(got).toEqual(want);
  });
});

describe('checkWork cache', () => {
  it('an edited work re-checks only the new page', () => {
    const work = workOf([tiers232(), tiers232(), templatePage()]);
    const before = checkWork(work, B5);
    const edited = { ...work, pages: [work.pages[0], { ...work.pages[1] }, work.pages[2]] };
    const after = checkWork(edited, B5);
    expect(after.pages[0]).toBe(before.pages[0]);
    expect(after.pages[2]).toBe(before.pages[2]);
    expect(after.pages[1]).not.toBe(before.pages[1]);
    expect(after.pages[1]).toEqual(before.pages[1]);
  });
});
