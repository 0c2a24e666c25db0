// Square-panel runs: consecutive upright panels without balloons that keep
// their shape and shrink step by step. Members are spared the size rules.
import type { Polygon } from '../model';
import { aspect, isUprightQuad, polygonArea, type Trim } from './geometry';

export interface RunPanel {
  readonly poly: Polygon;
  readonly balloonCount: number;
}

export interface SquareRuns {
  /** Kept runs as [first, last] indices, in order. */
  readonly runs: ReadonlyArray<readonly [number, number]>;
  readonly inRun: ReadonlySet<number>;
  readonly nextToRun: ReadonlySet<number>;
}

function links(prev: Polygon, next: Polygon, trim: Trim): boolean {
  const a = aspect(prev, trim);
  const b = aspect(next, trim);
  if (a === 0 || b === 0) return false;
  if (Math.abs(a - b) / Math.max(a, b) > 0.1) return false;
  const prevArea = polygonArea(prev);
  return prevArea > 0 && polygonArea(next) <= 0.75 * prevArea;
}

export function squareRuns(panels: readonly RunPanel[], trim: Trim): SquareRuns {
  const n = panels.length;
  const candidate = panels.map((p) => p.balloonCount === 0 && isUprightQuad(p.poly, trim));
  const runs: Array<readonly [number, number]> = [];
  let i = 0;
  while (i < n) {
    if (!candidate[i]) {
      i++;
      continue;
    }
    let last = i;
    while (last + 1 < n && candidate[last + 1] && links(panels[last].poly, panels[last + 1].poly, trim)) last++;
    let small = true;
    for (let k = i; k <= last; k++) if (polygonArea(panels[k].poly) > 0.08) small = false;
    if (last > i && small) {
      runs.push([i, last]);
      i = last + 1;
    } else {
      i++;
    }
  }
  const inRun = new Set<number>();
  const nextToRun = new Set<number>();
  for (const [first, last] of runs) {
    for (let k = first; k <= last; k++) inRun.add(k);
    if (first - 1 >= 0) nextToRun.add(first - 1);
    if (last + 1 < n) nextToRun.add(last + 1);
  }
  return { runs, inRun, nextToRun };
}
