// The sampling grid: 260 rows of cell-centre points across the trim. Each
// edge's crossing is computed once per row, then whole column spans are
// filled, which counts exactly what the per-point crossing test counts.
import type { Polygon } from '../model';

export const GRID_ROWS = 260;

export function gridColumns(trimW: number, trimH: number): number {
  return Math.trunc((GRID_ROWS * trimW) / trimH);
}

export interface GridInput {
  /** Non-void polygons, listed by paint rank: the last one is on top. */
  readonly painted: readonly Polygon[];
  readonly voids: readonly Polygon[];
  readonly columns: number;
  readonly insetX: number;
  readonly insetY: number;
}

export interface GridCounts {
  /** Per painted polygon: grid points inside it. */
  readonly sample: number[];
  /** Per painted polygon: grid points where it is the topmost. */
  readonly visible: number[];
  readonly covered: number;
  readonly plate: number;
}

function columnCentres(columns: number): Float64Array {
  const xs = new Float64Array(columns);
  for (let j = 0; j < columns; j++) xs[j] = (j + 0.5) / columns;
  return xs;
}

/** First column whose centre is at or right of s (a point left of s crosses it). */
function firstAtOrAfter(xs: Float64Array, s: number): number {
  let lo = 0;
  let hi = xs.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (xs[mid] >= s) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

/**
 * Calls fill(from, to) for every column span [from, to) inside the polygon on
 * the row at y; an odd number of crossings right of a point puts it inside.
 */
export function rowSpans(poly: Polygon, y: number, xs: Float64Array, fill: (from: number, to: number) => void): void {
  const cuts: number[] = [];
  for (let k = 0, m = poly.length; k < m; k++) {
    const [x1, y1] = poly[k];
    const [x2, y2] = poly[(k + 1) % m];
    if (y1 > y !== y2 > y) cuts.push(x1 + ((x2 - x1) * (y - y1)) / (y2 - y1));
  }
  const n = cuts.length;
  if (n === 0) return;
  cuts.sort((a, b) => a - b);
  // Columns in [bounds[t], bounds[t+1]) lie right of exactly t + 1 cuts' positions.
  let from = 0;
  let passed = 0;
  for (let t = 0; t <= n; t++) {
    const to = t < n ? firstAtOrAfter(xs, cuts[t]) : xs.length;
    if ((n - passed) % 2 === 1 && to > from) fill(from, to);
    from = Math.max(from, to);
    passed = t + 1;
  }
}

export function sampleGrid(input: GridInput): GridCounts {
  const { painted, voids, columns, insetX, insetY } = input;
  const xs = columnCentres(columns);
  const sample = painted.map(() => 0);
  const visible = painted.map(() => 0);
  let covered = 0;
  let plate = 0;
  const top = new Int32Array(columns);
  const hole = new Uint8Array(columns);
  let frameFrom = 0;
  while (frameFrom < columns && !(insetX < xs[frameFrom])) frameFrom++;
  let frameTo = frameFrom;
  while (frameTo < columns && xs[frameTo] < 1 - insetX) frameTo++;

  for (let i = 0; i < GRID_ROWS; i++) {
    const y = (i + 0.5) / GRID_ROWS;
    top.fill(-1);
    painted.forEach((poly, p) => {
      rowSpans(poly, y, xs, (from, to) => {
        sample[p] += to - from;
        top.fill(p, from, to);
      });
    });
    for (let j = 0; j < columns; j++) if (top[j] >= 0) visible[top[j]]++;
    if (!(insetY < y && y < 1 - insetY)) continue;
    hole.fill(0);
    for (const poly of voids) rowSpans(poly, y, xs, (from, to) => hole.fill(1, from, to));
    for (let j = frameFrom; j < frameTo; j++) {
      if (hole[j]) continue;
      plate++;
      if (top[j] >= 0) covered++;
    }
  }
  return { sample, visible, covered, plate };
}
