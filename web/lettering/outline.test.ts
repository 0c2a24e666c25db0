import { describe, expect, it } from 'vitest';
import { thoughtBubbles } from './bubbles';
import { outlinePath } from './outline';
import { balloonShape, fitBox, ringCount, tailVector } from './shapes';

const shape = (type: string) => balloonShape(type)!;
const boxOf = (type: string) => fitBox(100, 40, shape(type))!;
const count = (path: string, cmd: string) => path.split(' ').filter((t) => t === cmd).length;
const numbers = (path: string) => path.split(' ').filter((t) => /\d/.test(t));
const SEED = 38083;

describe('outlinePath', () => {
  it.each([
    ['cloud', 'A', 21],
    ['spiky', 'L', 44],
  ])('%s around a 100 × 40 block has %s × %d', (type, cmd, n) => {
    const { w, h } = boxOf(type);
    const path = outlinePath(w, h, shape(type), SEED, null);
    expect(count(path, cmd)).toBe(n);
    expect(path.startsWith('M ')).toBe(true);
    expect(path.endsWith(' Z')).toBe(true);
  });

  it.each([
    ['normal', 'C', 14],
    ['thought', 'C', 16],
  ])('%s is a closed curve through its %d points', (type, cmd, n) => {
    const { w, h } = boxOf(type);
    expect(count(outlinePath(w, h, shape(type), SEED, null), cmd)).toBe(n);
  });

  it('writes every number with exactly one decimal', () => {
    for (const type of ['normal', 'cloud', 'shout']) {
      const { w, h } = boxOf(type);
      for (const n of numbers(outlinePath(w, h, shape(type), SEED, tailVector('bottom')))) {
        expect(n).toMatch(/^-?\d+(\.\d)?$/);
      }
    }
  });

  it.each([
    ['normal', true],
    ['thought', true],
    ['cloud', false],
    ['shout', false],
    ['spiky', false],
  ])('a 5 × 5 %s box is empty: %s', (type, empty) => {
    expect(outlinePath(5, 5, shape(type), SEED, null) === '').toBe(empty);
  });

  it.each(['normal', 'thought', 'cloud', 'cloud2', 'shout', 'spiky'])('a %s box without area draws nothing', (type) => {
    for (const [w, h] of [[0, 0], [0, 40], [40, 0]]) {
      expect(outlinePath(w, h, shape(type), SEED, tailVector('bottom'))).toBe('');
    }
  });

  it('swaps the outline between points 0 and span for two lines through the tip', () => {
    const { w, h } = boxOf('normal');
    const plain = outlinePath(w, h, shape('normal'), SEED, null);
    const tailed = outlinePath(w, h, shape('normal'), SEED, tailVector('top-left'));
    // span 3: three curves give way to two straight lines
    expect(count(tailed, 'C')).toBe(count(plain, 'C') - 3);
    expect(count(tailed, 'L')).toBe(2);
    const tokens = tailed.split(' ');
    expect(tokens[3]).toBe('L');
    const [tipX, tipY] = [Number(tokens[4]), Number(tokens[5])];
    // the tip leaves the box up and to the left of its centre
    expect(tipX).toBeLessThan(w / 2);
    expect(tipY).toBeLessThan(h / 2);
    expect(Math.atan2(h / 2 - tipY, w / 2 - tipX)).toBeGreaterThan(Math.PI / 4 - 0.25);
    expect(Math.atan2(h / 2 - tipY, w / 2 - tipX)).toBeLessThan(Math.PI / 4 + 0.25);
  });

  it('never draws a tail on a thought balloon', () => {
    const { w, h } = boxOf('thought');
    const path = outlinePath(w, h, shape('thought'), SEED, tailVector('bottom'));
    expect(path).toBe(outlinePath(w, h, shape('thought'), SEED, null));
  });

  it('draws a double cloud as two distinct rings, the tail on the outer one only', () => {
    const { w, h } = boxOf('cloud2');
    const v = tailVector('bottom');
    const rings = Array.from({ length: ringCount(shape('cloud2')) }, (_, r) =>
      outlinePath(w, h, shape('cloud2'), SEED, v, r),
    );
    expect(rings).toHaveLength(2);
    expect(count(rings[0], 'L')).toBe(2);
    expect(count(rings[1], 'L')).toBe(0);
    expect(rings[1]).not.toBe(outlinePath(w, h, shape('cloud2'), SEED, null, 0));
  });

  it('is the same text on every call', () => {
    const { w, h } = boxOf('shout');
    const v = tailVector('right');
    expect(outlinePath(w, h, shape('shout'), SEED, v)).toBe(outlinePath(w, h, shape('shout'), SEED, v));
  });
});

describe('thoughtBubbles', () => {
  it('trails three shrinking bubbles along the tail', () => {
    const bubbles = thoughtBubbles(100, 60, tailVector('bottom-right')!);
    const expected = [
      [23.238, 83.197, 105.329],
      [14.717, 97.045, 128.409],
      [8.908, 105.683, 142.805],
    ];
    expect(bubbles).toHaveLength(3);
    bubbles.forEach((b, i) => {
      expect(b.size).toBeCloseTo(expected[i][0], 3);
      expect(b.cxPercent).toBeCloseTo(expected[i][1], 3);
      expect(b.cyPercent).toBeCloseTo(expected[i][2], 3);
    });
  });
});
