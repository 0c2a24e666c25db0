import { describe, expect, it } from 'vitest';
import { paper } from '../model';
import { KEN, work } from './fixture.test-data';
import { artRequest, artSource } from './request';

const B5 = paper('B5');

describe('artSource', () => {
  it('keeps only the characters cast in the panel', () => {
    const source = artSource(work, 'p1-2')!;
    expect([...source.characters.keys()]).toEqual([KEN]);
    expect(source.style).toBe(work.meta.style);
  });

  it('gives empty lists and nulls for what a panel lacks', () => {
    const { panel } = artSource(work, 'p1-1')!;
    expect(panel).toMatchObject({ chars: [], bg: null, fx: [], reserve: [] });
  });

  it('is null for an unknown label', () => {
    expect(artSource(work, 'p3-1')).toBeNull();
  });
});

describe('artRequest', () => {
  const request = artRequest(artSource(work, 'p1-2')!, { rough: true, mark: 'm', paper: B5 });

  it('lists known characters only but names every figure', () => {
    expect(request.characters).toEqual([{ name: 'ケン', features: '黒髪の短髪、野球帽' }]);
    expect(request.hasChars).toBe(true);
    expect(request.people).toEqual([
      { name: 'ケン', pos: 'right', expr: '驚き', pose: '' },
      { name: 'ghost', pos: 'left', expr: '', pose: 'バットを構える' },
    ]);
  });

  it('measures a 0.5 × 0.25 panel on B5 paper', () => {
    expect(request.aspect.widthMm).toBeCloseTo(91, 9);
    expect(request.aspect.heightMm).toBeCloseTo(64.25, 9);
    expect(request.aspect.ratio).toBeCloseTo(91 / 64.25, 9);
    expect(request.slanted).toBe(true);
  });

  it.each([
    [true, true],
    [false, false],
    ['yes', false],
    [1, false],
    [undefined, false],
  ])('rough option %j gives rough %j', (rough, expected) => {
    expect(artRequest(artSource(work, 'p1-1')!, { rough, mark: 'm', paper: B5 }).rough).toBe(expected);
  });

  it('takes an empty background as none and a rectangle as unslanted', () => {
    const plain = artRequest(artSource(work, 'p2-1')!, { rough: false, mark: 'm', paper: B5 });
    expect(plain.background).toBeNull();
    expect(plain.slanted).toBe(false);
    expect(plain.hasChars).toBe(false);
  });
});
