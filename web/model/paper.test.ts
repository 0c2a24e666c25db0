import { describe, expect, it } from 'vitest';
import { paper, pressSheet } from './paper';
import type { PageSize } from './vocab';

describe('paper', () => {
  it.each<[PageSize, number, number, number]>([
    ['B5', 0.829032, 0.090039, 149.2258],
    ['A5', 0.677419, 0.088056, 121.9355],
    ['B6', 0.587097, 0.087198, 105.6774],
    ['shinsho', 0.56129, 0.048963, 101.0323],
    ['B4', 1.174194, 0.088804, 211.3548],
  ])('%s', (size, scale, insetX, frameW) => {
    const p = paper(size);
    expect(p.scale).toBeCloseTo(scale, 6);
    expect(p.insetX).toBeCloseTo(insetX, 6);
    expect(p.insetY).toBeCloseTo(20 / 310, 12);
    expect(p.basicFrameMm[0]).toBeCloseTo(frameW, 4);
  });

  it('scales the B5 frame height too', () => {
    expect(paper('B5').basicFrameMm[1]).toBeCloseTo(223.8387, 4);
  });

  it('has no paper for an unknown size', () => {
    expect(() => paper('A4' as PageSize)).toThrow(/A4/);
  });
});

describe('pressSheet', () => {
  it.each<[string, PageSize | undefined, number | null | undefined | '', number, [number, number]]>([
    ['B5 with 3 mm', 'B5', 3, 3, [188, 263]],
    ['defaults', undefined, undefined, 3, [188, 263]],
    ['bleed 0', 'B5', 0, 0, [182, 257]],
    ['negative bleed', 'B5', -2, 0, [182, 257]],
    ['not a number', 'B5', Number.NaN, 0, [182, 257]],
    ['explicitly empty', 'B5', null, 0, [182, 257]],
    ['empty text', 'A5', '', 0, [148, 210]],
  ])('%s', (_name, size, bleed, bleedMm, sheet) => {
    const got = size === undefined && bleed === undefined ? pressSheet() : pressSheet(size, bleed);
    expect(got).toEqual({ trimMm: got.trimMm, sheetMm: sheet, bleedMm });
  });
});
