// Threshold boundaries of the page rules, on measured values set directly.
import { describe, expect, it } from 'vitest';
import type { Measured } from './measure';
import { areaRatio } from './measure';
import {
  coverage,
  coveredMany,
  deformCount,
  fullWidthRun,
  panelCount,
  panelCover,
  panelHeight,
  stackingOrder,
} from './rules-composition';
import { areaRatioFlat, readingOrderBack, tierBorderTilted, tiltNotShared } from './rules-form';
import { metricsOf } from './check-page';
import { deviations, edgeDeviation, isUprightQuad, type Trim } from './geometry';
import { codes, panel } from '../testing/check';

const NO_RUNS = { runs: [], inRun: new Set<number>(), nextToRun: new Set<number>() };
const measured = (over: Partial<Measured>) => ({ runs: NO_RUNS, ...over }) as Measured;
const one = (extra = {}) => [panel('p1-1', [], extra)];

describe('page rule thresholds', () => {
  it.each([
    [0.8199, ['coverage-low']],
    [0.82, []],
    [0.99, []],
    [0.9901, ['coverage-high']],
  ])('coverage %f gives %j', (cov, want) => {
    expect(coverage(measured({ coverage: cov })).map((i) => i.code)).toEqual(want);
  });

  it.each([
    [0, 100, { code: 'panel-absent', panel: 'p1-1' }],
    [100, 0, { code: 'panel-covered', panel: 'p1-1', hidden: 1, severity: 'gone' }],
    [100, 49, { code: 'panel-covered', panel: 'p1-1', hidden: 0.51, severity: 'gone' }],
    [100, 50, { code: 'panel-covered', panel: 'p1-1', hidden: 0.5, severity: 'mostly' }],
    [100, 74, { code: 'panel-covered', panel: 'p1-1', hidden: 1 - 0.74, severity: 'mostly' }],
    [100, 75, { code: 'panel-covered', panel: 'p1-1', hidden: 0.25, severity: 'partly' }],
    [100, 89, { code: 'panel-covered', panel: 'p1-1', hidden: 1 - 0.89, severity: 'partly' }],
    [100, 90, undefined],
  ])('sample %i with %i visible gives %j', (sample, visible, want) => {
    const got = panelCover(measured({ panels: one(), sample: [sample], visible: [visible] }));
    expect(got[0]).toEqual(want);
  });

  it.each([
    [2, []],
    [3, [{ code: 'covered-panels-many', covered: 3 }]],
  ])('%i covered panels give %j', (count, want) => {
    const sofar = Array.from({ length: count }, () => ({
      code: 'panel-covered' as const,
      panel: 'p',
      hidden: 0.5,
      severity: 'mostly' as const,
    }));
    expect(coveredMany(measured({}), sofar)).toEqual(want);
  });

  it.each([
    [19.99, 0, 'panel-too-short'],
    [20, 0, undefined],
    [19.99, 1, 'panel-too-short'],
    [41.99, 1, 'panel-too-short-for-balloon'],
    [42, 1, undefined],
  ])('height %f mm with %i balloons gives %s', (heightMm, balloons, want) => {
    const p = one({ balloons: Array.from({ length: balloons }, () => ({ text: 'a', at: [0.5, 0.5] })) });
    expect(panelHeight(measured({ panels: p, heightMm: [heightMm] }))[0]?.code).toBe(want);
  });

  it.each([
    [3, []],
    [4, [{ code: 'deform-too-many', deform: 4 }]],
  ])('%i deformed panels give %j', (count, want) => {
    const deviations = [...Array.from({ length: count }, () => [0, 5]), [4.99, 0]];
    expect(deformCount(measured({ deviations }))).toEqual(want);
  });

  it.each([
    [[10, 10, 11], 1.1, []],
    [[100, 100, 109], 1.09, [{ code: 'area-ratio-flat', ratio: 1.09 }]],
  ])('sample areas %j give ratio %f', (sample, ratio, want) => {
    expect(areaRatio(sample)).toBeCloseTo(ratio, 12);
    expect(areaRatioFlat(measured({ ratio: areaRatio(sample) }))).toEqual(want);
  });

  it.each([
    [[713, 11022, 4488, 2244, 3196, 19372], 19372 / 4488],
    [[0, 0, 5], 0],
    [[], 0],
  ])('area ratio of %j is %f', (sample, want) => {
    expect(areaRatio(sample)).toBe(want);
  });
});

// Each limit at its value and just past it; a limit moved by one step fails a row.
const labelled = (n: number) => Array.from({ length: n }, (_, k) => panel(`p1-${k + 1}`, []));
const box = (w: number, h: number) => ({ x0: 0, y0: 0, x1: w, y1: h });
const overlap = (upper: ReturnType<typeof box>) =>
  measured({ panels: labelled(2), rank: [0, 1], boxes: [box(1, 1), upper] });
const stepTo = (dx: number, y: number, direction = 'rtl') =>
  measured({ direction, panels: [panel('p1-1', [[0, 0.5]]), panel('p1-2', [[dx, y]])] });

describe('every page limit at and beside it', () => {
  it.each<[string, (m: Measured) => { code: string }[], Measured, string[]]>([
    ['1 panel', panelCount, measured({ panels: labelled(1) }), ['single-panel']],
    ['4 panels', panelCount, measured({ panels: labelled(4) }), ['panels-too-few']],
    ['5 panels', panelCount, measured({ panels: labelled(5) }), []],
    ['8 panels', panelCount, measured({ panels: labelled(8) }), []],
    ['9 panels', panelCount, measured({ panels: labelled(9) }), ['panels-too-many']],
    ['a run of 2 full-width tiers', fullWidthRun, measured({ fullrun: 2 }), []],
    ['a run of 3 full-width tiers', fullWidthRun, measured({ fullrun: 3 }), ['fullwidth-run']],
    ['area ratio 1.1', areaRatioFlat, measured({ ratio: 1.1 }), []],
    ['area ratio 1.0999', areaRatioFlat, measured({ ratio: 1.0999 }), ['area-ratio-flat']],
    ['coverage 0.8199', coverage, measured({ coverage: 0.8199 }), ['coverage-low']],
    ['coverage 0.82', coverage, measured({ coverage: 0.82 }), []],
    ['coverage 0.99', coverage, measured({ coverage: 0.99 }), []],
    ['coverage 0.9901', coverage, measured({ coverage: 0.9901 }), ['coverage-high']],
    ['an overlap 0.02 wide', stackingOrder, overlap(box(0.02, 1)), []],
    ['an overlap 0.0201 wide', stackingOrder, overlap(box(0.0201, 1)), ['stacking-order']],
    ['an overlap 0.02 high', stackingOrder, overlap(box(1, 0.02)), []],
    ['an overlap 0.0201 high', stackingOrder, overlap(box(1, 0.0201)), ['stacking-order']],
    ['a step back of 0.08 across', readingOrderBack, stepTo(0.08, 0.4), []],
    ['a step back of 0.0801 across', readingOrderBack, stepTo(0.0801, 0.4), ['reading-order-back']],
    ['a step back of 0.0801 across, left-bound', readingOrderBack, stepTo(-0.0801, 0.4, 'ltr'), ['reading-order-back']],
    ['a step up of 0.04', readingOrderBack, stepTo(0.2, 0.46), []],
    ['a step up of 0.0401', readingOrderBack, stepTo(0.2, 0.4599), ['reading-order-back']],
  ])('%s', (_name, rule, m, want) => {
    expect(rule(m).map((i) => i.code)).toEqual(want);
  });
});

// On a trim of 1 mm by 1 mm an edge from (1, 0) to (0, tan θ) is θ off the axes
// with no rounding of the page's size in between.
const UNIT: Trim = { W: 1, H: 1 };
const slanted = (deg: number) => [
  [1, 0] as const,
  [0, Math.tan((deg * Math.PI) / 180)] as const,
  [0, 1] as const,
  [1, 1] as const,
];

describe('the slant limit: 5° off the axes counts, less does not', () => {
  it('the fixture of 5° is exactly 5°', () => {
    const [a, b] = slanted(5);
    expect(edgeDeviation(a, b, UNIT)).toBe(5);
  });

  it.each([
    [4.99, false],
    [5, true],
    [5.01, true],
  ])('an edge %f° off: slant %s in every rule that reads it', (deg, slant) => {
    const poly = slanted(deg);
    expect(edgeDeviation(poly[0], poly[1], UNIT)).toBeCloseTo(deg, 9);
    const alone = measured({ trim: UNIT, panels: [panel('p1-1', poly)] });
    expect(codes(tiltNotShared(alone))).toEqual(slant ? ['tilt-not-shared'] : []);
    expect(codes(tierBorderTilted(alone))).toEqual(slant ? ['tier-border-tilted'] : []);
    const four = measured({ deviations: Array.from({ length: 4 }, () => deviations(poly, UNIT)) });
    expect(codes(deformCount(four))).toEqual(slant ? ['deform-too-many'] : []);
    // only an upright panel may join a run of squares
    expect(isUprightQuad(poly, UNIT)).toBe(!slant);
  });
});

describe('page metrics', () => {
  it('counts tilted edges between 12° and 40° inclusive, and deformed panels at 5°', () => {
    const m = measured({
      panels: [panel('p1-1', []), panel('p1-2', [], { layers: [{ rect: [] }, { rect: [0, 0, 0.5, 0.5] }] })],
      deviations: [
        [11.99, 12, 40, 40.01],
        [4.99, 0],
      ],
      bleeding: [true, false],
      runs: { runs: [[0, 1]], inRun: new Set([0, 1]), nextToRun: new Set() },
    });
    expect(metricsOf(m)).toMatchObject({ panels: 2, tilted: 2, deform: 1, bleed: 1, layers: 2, runs: [2] });
  });
});
