import { describe, expect, it } from 'vitest';
import { balloonShape, fitBox, ringCount, tailVector } from './shapes';

describe('fitBox', () => {
  it.each([
    ['normal', 100, 40, 174.3139, 74.9641],
    ['cloud', 100, 40, 184.8324, 85.4827],
    ['cloud2', 100, 40, 203.3065, 103.9567],
    ['shout', 100, 40, 188.9099, 96.5147],
    ['spiky', 100, 40, 197.0184, 104.6231],
    ['normal', 20, 100, 74.9641, 174.3139],
  ])('%s around %d × %d is %d × %d', (type, tw, th, w, h) => {
    const box = fitBox(tw, th, balloonShape(type)!)!;
    expect(box.w).toBeCloseTo(w, 4);
    expect(box.h).toBeCloseTo(h, 4);
    expect(box.padX).toBeCloseTo((w - tw) / 2, 4);
    expect(box.padY).toBeCloseTo((h - th) / 2, 4);
  });

  it('pads a plain balloon as the aspect cap demands', () => {
    expect(fitBox(100, 40, balloonShape('normal')!)).toMatchObject({
      padX: expect.closeTo(37.1569, 4),
      padY: expect.closeTo(17.4821, 4),
    });
  });

  it.each([
    [0, 40],
    [100, 0],
    [undefined, 40],
    [100, null],
  ])('gives no box for an empty block %s × %s', (tw, th) => {
    expect(fitBox(tw, th, balloonShape('normal')!)).toBeNull();
  });
});

describe('balloonShape and tailVector', () => {
  it.each(['mono', 'none', 'bogus', undefined, 'constructor'])('%s has no shape', (type) => {
    expect(balloonShape(type)).toBeNull();
  });

  it.each([
    ['normal', 1],
    ['cloud', 1],
    ['cloud2', 2],
    ['spiky', 1],
  ])('%s draws %d ring(s)', (type, rings) => {
    expect(ringCount(balloonShape(type)!)).toBe(rings);
  });

  it.each([
    ['bottom', 0, 1],
    ['top', 0, -1],
    ['left', -1, 0],
    ['right', 1, 0],
    ['bottom-left', -0.7, 0.7],
    ['bottom-right', 0.7, 0.7],
    ['top-left', -0.7, -0.7],
    ['top-right', 0.7, -0.7],
  ])('tail %s points (%d, %d)', (tail, x, y) => {
    expect(tailVector(tail)).toEqual({ x, y });
  });

  it('has no vector for no tail', () => {
    expect(tailVector(null)).toBeNull();
  });
});
