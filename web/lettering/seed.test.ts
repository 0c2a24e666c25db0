import { describe, expect, it } from 'vitest';
import { balloonSeed, noise } from './seed';

describe('balloonSeed', () => {
  it.each([
    ['楽勝だろ', 'normal', [0.74, 0.74], 38083],
    ['九回裏\n二死', 'mono', [0.25, 0.62], 57705],
  ])('%j %s %j gives %d', (text, type, at, seed) => {
    expect(balloonSeed(text, type, at)).toBe(seed);
  });

  it('writes numbers in their shortest form, negative zero as 0', () => {
    expect(balloonSeed('a', 'normal', [-0, 1])).toBe(balloonSeed('a', 'normal', [0, 1.0]));
    expect(balloonSeed('a', 'normal', [0.5, 1])).not.toBe(balloonSeed('a', 'normal', [0.5, 1.5]));
  });

  it('counts a character outside the BMP as its two code units', () => {
    const units = [0xd867, 0xde3d, ...[...'normal0,0'].map((c) => c.charCodeAt(0))];
    const expected = units.reduce((h, c) => (h * 31 + c) % 99991, 7);
    expect(balloonSeed('\u{29e3d}', 'normal', [0, 0])).toBe(expected);
  });

  it('reads a balloon without a type as a plain one', () => {
    expect(balloonSeed('a', undefined, [0.5, 0.5])).toBe(balloonSeed('a', 'normal', [0.5, 0.5]));
  });

  it('stays in range for a long text', () => {
    const seed = balloonSeed('x'.repeat(500), 'shout', [0.2877, 0.1]);
    expect(seed).toBeGreaterThanOrEqual(0);
    expect(seed).toBeLessThan(99991);
  });
});

describe('noise', () => {
  it('is exactly -1 at seed 0, index 0', () => {
    expect(noise(0, 0)).toBe(-1);
  });

  it.each([1, 977, 38083])('stays within [-1, 1) for seed %d', (seed) => {
    for (let i = 0; i < 200; i++) {
      const v = noise(seed, i);
      expect(v).toBeGreaterThanOrEqual(-1);
      expect(v).toBeLessThan(1);
    }
  });
});
