import { describe, expect, it } from 'vitest';
import type { Point, Polygon } from '../model';
import { insidePolygon } from './geometry';
import { GRID_ROWS, gridColumns, sampleGrid } from './grid';

// The per-point crossing test, point by point: what the row spans must equal.
function perPoint(painted: readonly Polygon[], voids: readonly Polygon[], C: number, ix: number, iy: number) {
  const sample = painted.map(() => 0);
  const visible = painted.map(() => 0);
  let covered = 0;
  let plate = 0;
  for (let i = 0; i < GRID_ROWS; i++) {
    for (let j = 0; j < C; j++) {
      const x = (j + 0.5) / C;
      const y = (i + 0.5) / GRID_ROWS;
      let top = -1;
      painted.forEach((poly, p) => {
        if (insidePolygon(x, y, poly)) {
          sample[p]++;
          top = p;
        }
      });
      if (top >= 0) visible[top]++;
      const isPlate = ix < x && x < 1 - ix && iy < y && y < 1 - iy && !voids.some((v) => insidePolygon(x, y, v));
      if (isPlate) plate++;
      if (isPlate && top >= 0) covered++;
    }
  }
  return { sample, visible, covered, plate };
}

function rng(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// Vertices snapped to grid-cell centres and edges hit exact ties; spans must not drift there.
function randomPolygon(next: () => number, C: number): Point[] {
  const m = 3 + Math.floor(next() * 5);
  return Array.from({ length: m }, () => {
    const snap = next() < 0.4;
    const x = snap ? (Math.floor(next() * C) + 0.5) / C : next() * 1.2 - 0.1;
    const y = snap ? (Math.floor(next() * GRID_ROWS) + 0.5) / GRID_ROWS : next() * 1.2 - 0.1;
    return [x, y] as Point;
  });
}

describe('sampling grid', () => {
  it.each([
    ['B5', 182, 257, 184],
    ['A5', 148, 210, 183],
    ['B6', 128, 182, 182],
    ['shinsho', 112, 174, 167],
    ['B4', 257, 364, 183],
  ])('%s has %i × %i mm and %i columns', (_size, W, H, C) => {
    expect(gridColumns(W, H)).toBe(C);
  });

  it.each([1, 2, 3, 4, 5, 6, 7, 8])('counts exactly what the per-point test counts (seed %i)', (seed) => {
    const next = rng(seed);
    const C = 184;
    const painted = Array.from({ length: 2 + Math.floor(next() * 6) }, () => randomPolygon(next, C));
    const voids = next() < 0.7 ? [randomPolygon(next, C)] : [];
    const got = sampleGrid({ painted, voids, columns: C, insetX: 0.090039, insetY: 0.064516 });
    expect(got).toEqual(perPoint(painted, voids, C, 0.090039, 0.064516));
  });

  it('gives an upright box the cells whose centres lie inside it', () => {
    const poly: Point[] = [
      [0.5, 0.25],
      [0.25, 0.25],
      [0.25, 0.5],
      [0.5, 0.5],
    ];
    const got = sampleGrid({ painted: [poly], voids: [], columns: 100, insetX: 0, insetY: 0 });
    // Columns 25..49 of 100 and rows 65..129 of 260.
    expect(got.sample[0]).toBe(25 * 65);
  });
});
