import { describe, expect, it } from 'vitest';
import { paper } from '../model';
import { TierPlanError } from './errors';
import { layoutPage } from './tiers';
import type { Tier } from './types';

const B5 = paper('B5');
const polys = (page: number, direction: string, tiers: Tier[]) =>
  Object.fromEntries(layoutPage({ page, tiers }, direction, B5).map((e) => [e.label, e.poly]));

describe('layoutPage polygons on B5', () => {
  it.each<[string, number, string, Tier[], Record<string, number[][]>]>([
    ['one cell, no bleed', 1, 'rtl', [{ cells: [{ label: 'a' }] }],
      { a: [[0.91, 0.0645], [0.09, 0.0645], [0.09, 0.9355], [0.91, 0.9355]] }],
    ['bleed right on odd page bleeds left (gutter right)', 1, 'rtl', [{ cells: [{ label: 'a', bleed: ['right'] }] }],
      { a: [[0.91, 0.0645], [-0.06, 0.0645], [-0.06, 0.9355], [0.91, 0.9355]] }],
    ['bleed right on even page bleeds right (gutter left)', 2, 'rtl', [{ cells: [{ label: 'a', bleed: ['right'] }] }],
      { a: [[1.06, 0.0645], [0.09, 0.0645], [0.09, 0.9355], [1.06, 0.9355]] }],
    ['an empty tier leaves a band of height weight 1', 1, 'rtl',
      [{ cells: [] }, { cells: [{ label: 'a', weight: 2 }] }],
      { a: [[0.91, 0.5086], [0.09, 0.5086], [0.09, 0.9355], [0.91, 0.9355]] }],
    ['ltr, cut 5, shrink, bottom bleed', 2, 'ltr', [
      { cut: 5, cells: [{ label: 'p2-1', weight: 2 }, { label: 'p2-2', weight: 2, shrink: 0.5 }] },
      { cells: [{ label: 'p2-3', weight: 3, bleed: ['bottom'] }] },
    ], {
      'p2-1': [[0.4941, 0.0645], [0.09, 0.0645], [0.09, 0.3934], [0.4941, 0.4185]],
      'p2-2': [[0.91, 0.1594], [0.5059, 0.1532], [0.5059, 0.3305], [0.91, 0.3493]],
      'p2-3': [[0.91, 0.4614], [-0.06, 0.4013], [-0.06, 1.06], [0.91, 1.06]],
    }],
    ['rtl, cut 5 and vcut 10: corners read off the sides', 1, 'rtl', [
      { cut: 5, cells: [{ label: 'p1-1', weight: 2, vcut: 10 }, { label: 'p1-2', weight: 2 }] },
      { cells: [{ label: 'p1-3', weight: 2 }] },
    ], {
      'p1-1': [[0.91, 0.0645], [0.3974, 0.0645], [0.503, 0.4884], [0.91, 0.5168]],
      'p1-2': [[0.3857, 0.0645], [0.09, 0.0645], [0.09, 0.466], [0.4911, 0.4877]],
      'p1-3': [[0.91, 0.534], [0.09, 0.4832], [0.09, 0.9355], [0.91, 0.9355]],
    }],
  ])('%s', (_name, page, direction, tiers, expected) => {
    expect(polys(page, direction, tiers)).toEqual(expected);
  });

  it('one cell listing "top" makes the whole first tier bleed at the top and its outer cells outward', () => {
    const got = polys(1, 'rtl', [{ cells: [{ label: 'r' }, { label: 'm', bleed: ['top'] }, { label: 'l' }] }]);
    for (const label of ['r', 'm', 'l']) expect(got[label][0][1]).toBe(-0.06);
    expect(got.r[0][0]).toBe(0.91); // gutter right on page 1
    expect(got.l[1][0]).toBe(-0.06);
    expect(got.m[3][1]).toBe(0.9355); // bottom is not named
  });

  it.each([
    ['weight 0 lays out like 1', [0, 3], [1, 3]],
    ['weight 9 lays out like 5', [9, 2], [5, 2]],
    ['null weight lays out like 2', [null, 4], [2, 4]],
  ])('%s', (_name, odd, even) => {
    const tiersOf = ([a, b]: (number | null)[]): Tier[] => [
      { cells: [{ label: 'a', weight: a }, { label: 'b', weight: b }] },
      { cells: [{ label: 'c', weight: 2 }] },
    ];
    expect(polys(1, 'rtl', tiersOf(odd))).toEqual(polys(1, 'rtl', tiersOf(even)));
  });

  it('a missing weight lays out like 2', () => {
    expect(polys(1, 'rtl', [{ cells: [{ label: 'a' }, { label: 'b', weight: 3 }] }]))
      .toEqual(polys(1, 'rtl', [{ cells: [{ label: 'a', weight: 2 }, { label: 'b', weight: 3 }] }]));
  });

  it('a cell w replaces the width of its weight but not the tier height', () => {
    const withW = polys(1, 'rtl', [
      { cells: [{ label: 'a', weight: 5, w: 1 }, { label: 'b', weight: 2 }] },
      { cells: [{ label: 'c', weight: 2 }] },
    ]);
    const evenSplit = polys(1, 'rtl', [
      { h: 2.744, cells: [{ label: 'a', weight: 2 }, { label: 'b', weight: 2 }] },
      { cells: [{ label: 'c', weight: 2 }] },
    ]);
    expect(withW).toEqual(evenSplit);
  });

  it.each<[string, Tier[]]>([
    ['tier heights', [{ h: 0, cells: [{ label: 'a' }] }, { h: 0, cells: [{ label: 'b' }] }]],
    ['cell widths', [{ cells: [{ label: 'a', w: 0 }, { label: 'b', w: 0 }] }]],
  ])('refuses %s that sum to 0', (_name, tiers) => {
    expect(() => layoutPage({ page: 3, tiers }, 'rtl', B5)).toThrow(TierPlanError);
    expect(() => layoutPage({ page: 3, tiers }, 'rtl', B5)).toThrow(/P\.3.*合計が 0/);
  });
});

describe('layoutPage entries', () => {
  it('emits insets just before their cell, as upright rectangles without anchors', () => {
    const entries = layoutPage({ page: 1, tiers: [{ cells: [
      { label: 'a', over: [{ label: 'a0', rect: [0.5, 0.5] }], balloons: [{ at: [0.5, 0.5] }] },
    ] }] }, 'rtl', B5);
    expect(entries.map((e) => [e.label, e.isOver])).toEqual([['a0', true], ['a', false]]);
    // missing w and h take 1: the full box size from the offset corner
    expect(entries[0].poly).toEqual([[0.5, 0.5], [1.32, 0.5], [1.32, 1.371], [0.5, 1.371]]);
    expect(entries[0]).toMatchObject({ balloons: [], sfx: [], isVoid: false });
  });

  it('refuses an inset without a rect', () => {
    const tiers = [{ cells: [{ label: 'a', over: [{ label: 'a0' } as never] }] }];
    expect(() => layoutPage({ page: 1, tiers }, 'rtl', B5)).toThrow(/a0: 差し込みコマ/);
  });

  it('carries isVoid and z only from the cell', () => {
    const [voidCell, plain] = layoutPage({ page: 1, tiers: [{ cells: [
      { label: 'v', isVoid: true, z: 3 }, { label: 'p' },
    ] }] }, 'rtl', B5);
    expect(voidCell).toMatchObject({ isVoid: true, z: 3 });
    expect(plain.isVoid).toBe(false);
    expect('z' in plain).toBe(false);
  });
});
