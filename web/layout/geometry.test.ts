import { describe, expect, it } from 'vitest';
import { round4, weightSize } from './geometry';

describe('round4', () => {
  // Rounds the exact double: 2.00025 is stored a hair below, -0.03125 exactly.
  it.each([
    [2.00025, 2.0002],
    [-0.03125, -0.0313],
    [0.06449999, 0.0645],
    [-0.00001, 0],
  ])('%d → %d', (x, want) => {
    expect(Object.is(round4(x), want)).toBe(true);
  });
});

describe('weightSize', () => {
  it.each([
    [1, 1 / 1.4], [2, 1], [3, 1.4], [4, 1.96], [5, 2.744], [0, 1 / 1.4], [9, 2.744], [null, 1], [undefined, 1],
  ])('weight %s → %d', (w, size) => {
    expect(weightSize(w)).toBeCloseTo(size, 12);
  });
});
