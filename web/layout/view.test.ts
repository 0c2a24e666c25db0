import { describe, expect, it } from 'vitest';
import { paper } from '../model';
import {
  firstReadPage,
  gutterSide,
  junctionTolerance,
  pagePixelSize,
  paintOrder,
  panelBox,
  spreadCount,
  spreadLabel,
  spreadOfPage,
  spreadPages,
} from './view';

const B5 = paper('B5');
const four = [1, 2, 3, 4].map((page) => ({ page }));
const num = (p: { page: number } | null) => p?.page ?? null;

describe('gutterSide', () => {
  it.each([
    [1, 'rtl', 'right'], [2, 'rtl', 'left'], [1, 'ltr', 'left'], [2, 'ltr', 'right'], [3, undefined, 'right'],
  ] as const)('page %i, %s → %s', (page, direction, side) => {
    expect(gutterSide(page, direction)).toBe(side);
  });
});

describe('pagePixelSize on B5', () => {
  it.each([
    [800, 600, 2, { pw: 393, ph: 555 }],
    [200, 600, 2, { pw: 110, ph: 155 }],
    [800, 600, 1, { pw: 424, ph: 599 }],
  ])('%i × %i, %i per row', (w, h, k, size) => {
    expect(pagePixelSize(B5, w, h, k)).toEqual(size);
  });
});

describe('spreads', () => {
  it.each([
    // Right-bound, the inside cover faces P.1 from the right.
    ['rtl', true, 0, [1, null], 'P.1', 1],
    ['rtl', true, -3, [1, null], 'P.1', 1],
    ['rtl', true, 1, [3, 2], 'P.2–3', 2],
    ['rtl', true, 2, [null, 4], 'P.4', 4],
    ['ltr', true, 1, [2, 3], 'P.2–3', 2],
    ['ltr', true, 0, [null, 1], 'P.1', 1],
    ['ltr', true, 2, [4, null], 'P.4', 4],
    ['rtl', false, 7, [null, 4], 'P.4', 4],
    ['ltr', false, -1, [1, null], 'P.1', 1],
  ] as const)('%s two-page %s spread %i', (direction, two, index, pair, label, first) => {
    expect(spreadPages(four, index, two, direction).map(num)).toEqual(pair);
    expect(spreadLabel(four, index, two, direction)).toBe(label);
    expect(num(firstReadPage(four, index, two, direction))).toBe(first);
  });

  it('counts spreads and finds the spread of each page', () => {
    expect(spreadCount(four, true)).toBe(3);
    expect(spreadCount(four, false)).toBe(4);
    expect([0, 1, 2, 3].map((j) => spreadOfPage(j, true))).toEqual([0, 1, 1, 2]);
    expect([0, 1, 2, 3].map((j) => spreadOfPage(j, false))).toEqual([0, 1, 2, 3]);
  });

  it.each([true, false])('no pages (two-page %s): label "—", no pages shown', (two) => {
    expect(spreadPages([], 0, two, 'rtl')).toEqual([null, null]);
    expect(spreadLabel([], 0, two, 'rtl')).toBe('—');
    expect(spreadCount([], two)).toBe(two ? 1 : 0);
  });
});

describe('paintOrder', () => {
  it.each([
    ['z sorts above, missing z is minus the index', [{ n: 'A' }, { n: 'B', z: 5 }, { n: 'C' }], 'CAB'],
    ['equal z paints the later first', [{ n: 'A', z: 1 }, { n: 'B', z: 1 }], 'BA'],
    ['without z the first panel lies on top', [{ n: 'A' }, { n: 'B' }, { n: 'C' }], 'CBA'],
  ])('%s', (_name, panels: { n: string; z?: number }[], order) => {
    expect(paintOrder(panels).map((p) => p.n).join('')).toBe(order);
  });
});

describe('panelBox and junctionTolerance', () => {
  it('boxes a slanted polygon', () => {
    expect(panelBox({ poly: [[0.5, 0.1], [0.2, 0.1], [0.3, 0.5], [0.5, 0.6]] })).toEqual({
      x: 0.2, y: 0.1, w: 0.3, h: 0.5,
    });
  });
  it('widens 3.1 mm and 5.5 mm by a tenth', () => {
    const t = junctionTolerance(B5);
    expect(t.x).toBeCloseTo((3.1 / 182) * 1.1, 12);
    expect(t.y).toBeCloseTo((5.5 / 257) * 1.1, 12);
  });
});
