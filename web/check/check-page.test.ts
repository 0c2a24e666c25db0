import { describe, expect, it } from 'vitest';
import { layoutPage, type Tier } from '../layout';
import { paper, type PageSize } from '../model';
import { checkPage } from './check-page';
import { B5, box, codes, pageOf, panel, squareMm, tiers } from '../testing/check';
import type { CheckPanel } from './types';

const check = (panels: readonly CheckPanel[], direction = 'rtl', page = 1) =>
  checkPage(pageOf(panels, page), direction, B5);
const only = (panels: readonly CheckPanel[], code: string, direction = 'rtl', page = 1) =>
  check(panels, direction, page).issues.filter((i) => i.code === code);

const laidOut = (tierList: Tier[], size: PageSize = 'B5', page = 1) =>
  layoutPage({ page, tiers: tierList }, 'rtl', paper(size)).map((e) =>
    panel(e.label, e.poly, { isVoid: e.isVoid, z: e.z }),
  );

describe('checkPage counts and runs of full-width panels', () => {
  it.each([
    [1, ['single-panel']],
    [4, ['panels-too-few']],
    [5, []],
    [8, []],
    [9, ['panels-too-many']],
  ])('%i panels give %j', (n, want) => {
    const got = codes(check(tiers(n)).issues).filter((c) => c.startsWith('panels-') || c === 'single-panel');
    expect(got).toEqual(want);
  });

  it('a single panel has area ratio 1 and is flat', () => {
    expect(only(tiers(1), 'area-ratio-flat')).toEqual([{ code: 'area-ratio-flat', ratio: 1 }]);
  });

  const bleeding = (panels: CheckPanel[]) =>
    panels.map((p) => ({ ...p, poly: box(-0.06, p.poly[0][1], 0.91, p.poly[2][1]) }));

  it('three full-width panels in a row make one run of 3', () => {
    expect(only(bleeding(tiers(3)), 'fullwidth-run')).toEqual([{ code: 'fullwidth-run', run: 3 }]);
  });

  it('two full-width, a narrow one, two full-width: no run issue and fullrun 2', () => {
    const panels = bleeding(tiers(5)).map((p, k) => (k === 2 ? { ...p, poly: box(0.3, p.poly[0][1], 0.91, p.poly[2][1]) } : p));
    const report = check(panels);
    expect(codes(report.issues)).not.toContain('fullwidth-run');
    expect(report.metrics.fullrun).toBe(2);
  });

  it.each([
    ['no panels', []],
    ['only void panels', [panel('p1-1', box(0.1, 0.1, 0.9, 0.9), { isVoid: true })]],
  ])('a page with %s gives no issue and zero metrics', (_what, panels) => {
    expect(check(panels)).toEqual({
      page: 1,
      issues: [],
      metrics: { panels: 0, tilted: 0, bleed: 0, ratio: 0, cov: 0, fullrun: 0, deform: 0, layers: 0, runs: [] },
    });
  });
});

describe('checkPage stacking and cover', () => {
  const cellTiers = (z?: number): Tier[] => [
    { cells: [{ label: 'p1-1', over: [{ label: 'p1-0', rect: [0.6, 0.1, 0.3, 0.3] }], z }] },
    { cells: [{ label: 'p1-2' }, { label: 'p1-3' }] },
  ];

  it('an inset placed before its cell lies on top and raises nothing', () => {
    const report = check(laidOut(cellTiers()));
    expect(codes(report.issues)).not.toContain('stacking-order');
    expect(codes(report.issues)).not.toContain('panel-covered');
  });

  it('a cell painted over its inset is a stacking fault and hides the inset', () => {
    const report = check(laidOut(cellTiers(1)));
    expect(report.issues.filter((i) => i.code === 'stacking-order')).toEqual([
      { code: 'stacking-order', lower: 'p1-0', upper: 'p1-1' },
    ]);
    expect(report.issues.filter((i) => i.code === 'panel-covered')).toEqual([
      { code: 'panel-covered', panel: 'p1-0', hidden: 1, severity: 'gone' },
    ]);
  });

  it('a panel outside the grid is absent and not tested for cover', () => {
    const tiny = panel('p1-9', box(0.5, 0.5, 0.501, 0.5005));
    const issues = check([...tiers(5), tiny]).issues.filter((i) => 'panel' in i && i.panel === 'p1-9');
    expect(codes(issues)).toContain('panel-absent');
    expect(codes(issues)).not.toContain('panel-covered');
  });
});

describe('checkPage square-panel runs on B5', () => {
  const run = [
    panel('p1-1', squareMm(20, 20, 60)),
    panel('p1-2', squareMm(90, 20, 50)),
    panel('p1-3', squareMm(20, 100, 40)),
  ];

  it.each([
    ['60, 50, 40 mm squares', [3], run],
    ['60, 50, 40, 10 mm squares', [4], [...run, panel('p1-4', squareMm(90, 100, 10))]],
    ['two 60 mm squares', [], [panel('p1-1', squareMm(20, 20, 60)), panel('p1-2', squareMm(90, 20, 60))]],
    ['a square with a balloon', [], [run[0], { ...run[1], balloons: [{ text: 'a', at: [0.5, 0.5] }] } as CheckPanel]],
  ])('%s form runs %j', (_what, runs, panels) => {
    expect(check(panels).metrics.runs).toEqual(runs);
  });

  it('run members are spared the size rules; a lone small square is not', () => {
    const small = panel('p1-4', squareMm(90, 100, 10), { camera: { shot: 'bust', angle: 'eye-level' } });
    const inRun = check([...run, small]).issues.filter((i) => 'panel' in i && i.panel === 'p1-4');
    expect(codes(inRun)).toEqual([]);
    const talker = { ...run[0], balloons: [{ text: 'a', at: [0.5, 0.5] }] } as CheckPanel;
    const alone = check([talker, small]).issues;
    expect(codes(alone.filter((i) => 'panel' in i && i.panel === 'p1-4'))).toEqual([
      'panel-too-short',
      'shot-too-narrow',
    ]);
  });

  it('a frameless panel next to a run is allowed, a frameless member is not', () => {
    const before = panel('p1-0', squareMm(20, 170, 60), { frame: 'none', balloons: [{ text: 'x', at: [0.5, 0.5] }] });
    const member = { ...run[1], frame: 'none' };
    const issues = only([before, run[0], member, run[2]], 'frameless-alone');
    expect(issues).toEqual([{ code: 'frameless-alone', panel: 'p1-2' }]);
  });
});

describe('checkPage layers and cameras', () => {
  const base = (rect: number[], frame?: string) =>
    panel('p1-1', box(0.09, 0.07, 0.91, 0.5), { frame, layers: [{ rect }] });
  const layerCodes = (p: CheckPanel) =>
    codes(check([p]).issues).filter((c) => c.startsWith('layer-') || c === 'frameless-with-layers');

  it.each([
    [[0, 0, 1.2, 1], undefined, ['layer-out-of-panel']],
    [[0, 0, 0, 1], undefined, ['layer-rect-invalid']],
    [[0, 0, 1], undefined, ['layer-rect-invalid']],
    [[1e-7, 0, 1, 1], undefined, []],
    [[1e-7, 0, 1, 1], 'none', ['frameless-with-layers']],
    [[], 'none', []],
    [[0, 0, 1, 1], 'none', []],
  ])('rect %j with frame %s gives %j', (rect, frame, want) => {
    expect(layerCodes(base(rect, frame))).toEqual(want);
  });

  it('the first full-panel layer sets the width camera; the biggest panel reads its own', () => {
    const narrow = panel('p1-1', box(0.09, 0.07, 0.27, 0.93), {
      camera: { shot: 'long', angle: 'eye-level' },
      layers: [{ rect: [0, 0, 1, 1], camera: { shot: 'bust', angle: 'low-angle' } }],
    });
    const issues = check([narrow]).issues;
    expect(issues.find((i) => i.code === 'shot-too-narrow')).toMatchObject({
      needMm: 34.1,
      shot: 'bust',
      angle: 'low-angle',
    });
    expect(issues.find((i) => i.code === 'biggest-is-wide')).toEqual({
      code: 'biggest-is-wide',
      panel: 'p1-1',
      shot: 'long',
      angle: 'eye-level',
    });
  });
});

describe('checkPage slants, bleeds, junctions and order', () => {
  const slant = (dxRight: number): CheckPanel[] => [
    panel('p1-1', [
      [0.91, 0.07],
      [0.5, 0.07],
      [0.6, 0.5],
      [0.91, 0.5],
    ]),
    panel('p1-2', [
      [0.5 - 0.0117 + dxRight, 0.07],
      [0.09, 0.07],
      [0.09, 0.5],
      [0.6 - 0.0117 + dxRight, 0.5],
    ]),
  ];

  it('a slant shared by both sides of the cut raises nothing', () => {
    expect(only(slant(0), 'tilt-not-shared')).toEqual([]);
  });

  it('a neighbour edge more than 3.5 mm away leaves one entry per panel', () => {
    const [issue] = only(slant(-0.03), 'tilt-not-shared');
    expect(issue).toMatchObject({ tilts: [{ panel: 'p1-1' }, { panel: 'p1-2' }] });
  });

  it('a tier border is judged in millimetres', () => {
    // 0.2 across and 0.12 down of B5 is 36.4 mm by 30.8 mm: mostly horizontal.
    const wedge = panel('p1-1', [
      [0.6, 0.2],
      [0.4, 0.32],
      [0.4, 0.6],
      [0.6, 0.6],
    ]);
    expect(only([wedge], 'tier-border-tilted')).toEqual([{ code: 'tier-border-tilted' }]);
    const steep = panel('p1-1', [
      [0.6, 0.2],
      [0.4, 0.36],
      [0.4, 0.6],
      [0.6, 0.6],
    ]);
    expect(only([steep], 'tier-border-tilted')).toEqual([]);
  });

  it.each([
    [1, 'rtl', 1.06, [{ code: 'bleed-to-gutter', panel: 'p1-1', side: 'right' }]],
    [2, 'rtl', 1.06, []],
    [1, 'ltr', 1.06, []],
    [2, 'ltr', 1.06, [{ code: 'bleed-to-gutter', panel: 'p1-1', side: 'right' }]],
  ])('page %i %s bleeding to x=%f', (page, direction, x1, want) => {
    expect(only([panel('p1-1', box(0.5, 0.07, x1, 0.5))], 'bleed-to-gutter', direction, page)).toEqual(want);
  });

  it('a line anchored in the bleed is flagged once with its text', () => {
    const p = panel('p1-1', box(-0.06, 0.07, 0.5, 0.5), {
      balloons: [
        { text: 'はみ出したセリフです', at: [0.05, 0.5] },
        { text: 'second', at: [0.01, 0.5] },
      ],
      reserve: ['top'],
    });
    expect(only([p], 'bleed-balloon-outside')).toEqual([
      { code: 'bleed-balloon-outside', panel: 'p1-1', text: 'はみ出したセリフです' },
    ]);
  });

  it('a panel with balloons but no reserve is flagged', () => {
    const p = panel('p1-1', box(0.09, 0.07, 0.91, 0.5), { balloons: [{ text: 'a', at: [0.5, 0.5] }], reserve: [] });
    expect(only([p], 'balloon-without-reserve')).toEqual([{ code: 'balloon-without-reserve', panel: 'p1-1' }]);
  });

  const crossroads: Tier[] = [
    { cells: [{ label: 'p1-1' }, { label: 'p1-2' }] },
    { cells: [{ label: 'p1-3' }, { label: 'p1-4' }] },
  ];
  it.each([
    ['B5', 1],
    ['A5', 1],
    ['B6', 1],
    ['shinsho', 1],
    ['B4', 0],
  ] as const)('two tiers of two cells on %s meet at %i crowded junction', (size, count) => {
    const issues = checkPage(pageOf(laidOut(crossroads, size)), 'rtl', paper(size)).issues;
    const junctions = issues.filter((i) => i.code === 'junction-crowded');
    expect(junctions.length).toBe(count);
    if (count) expect(junctions[0]).toMatchObject({ corners: 4 });
    expect(codes(issues)).toContain('vcuts-aligned');
  });

  const pair = (dx: number): CheckPanel[] => [
    panel('p1-1', box(0.4, 0.5, 0.5, 0.6)),
    panel('p1-2', box(0.4 + dx, 0.45, 0.5 + dx, 0.55)),
  ];
  it.each([
    ['rtl', 0.1, 1],
    ['ltr', 0.1, 0],
    ['ltr', -0.1, 1],
    ['rtl', -0.1, 0],
  ])('%s, next panel moved %f across and 0.05 up: %i backwards step', (direction, dx, count) => {
    expect(only(pair(dx), 'reading-order-back', direction).length).toBe(count);
  });
});

describe('checkPage cache', () => {
  it('returns the same report for the same page and inputs, a new one when the paper changes', () => {
    const page = pageOf(tiers(5));
    const first = checkPage(page, 'rtl', B5);
    expect(checkPage(page, 'rtl', paper('B5'))).toBe(first);
    expect(checkPage(page, 'ltr', B5)).not.toBe(first);
    expect(checkPage(page, 'rtl', paper('A5')).page).toBe(1);
  });
});
