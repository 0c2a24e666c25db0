// Everything the page rules read, measured once per page.
import {
  boundingBox,
  bleeds,
  clippedMm,
  deviations,
  isFullWidth,
  type Box,
  type Trim,
} from './geometry';
import { gridColumns, sampleGrid } from './grid';
import { paintOrder } from '../layout';
import { squareRuns, type SquareRuns } from './runs';
import type { CheckPage, CheckPanel, CheckPaper, ShotWidths } from './types';

export interface Measured {
  readonly page: number;
  readonly direction: string;
  readonly paper: CheckPaper;
  readonly trim: Trim;
  readonly shots: ShotWidths;
  /** Non-void panels in reading order; every per-panel list below follows it. */
  readonly panels: readonly CheckPanel[];
  readonly boxes: readonly Box[];
  readonly widthMm: readonly number[];
  readonly heightMm: readonly number[];
  readonly bleeding: readonly boolean[];
  readonly deviations: readonly (readonly number[])[];
  readonly fullWidth: readonly boolean[];
  /** Paint rank: 0 is painted first, the highest lies on top. */
  readonly rank: readonly number[];
  readonly sample: readonly number[];
  readonly visible: readonly number[];
  readonly coverage: number;
  readonly ratio: number;
  readonly fullrun: number;
  readonly runs: SquareRuns;
}

/** Largest / median sample area, median at trunc(n / 2); 0 when the median is 0. */
export function areaRatio(sample: readonly number[]): number {
  if (sample.length === 0) return 0;
  const sorted = [...sample].sort((a, b) => a - b);
  const median = sorted[Math.trunc(sorted.length / 2)];
  return median === 0 ? 0 : sorted[sorted.length - 1] / median;
}

export function longestRun(flags: readonly boolean[]): number {
  let best = 0;
  let run = 0;
  for (const f of flags) {
    run = f ? run + 1 : 0;
    best = Math.max(best, run);
  }
  return best;
}

/** Paint ranks of the non-void panels, taken from the renderer's paint order. */
function paintRanks(all: readonly CheckPanel[]): number[] {
  const order = paintOrder(all.map((p, index) => ({ z: p.z, index })));
  const nonVoidIndex = new Map<number, number>();
  all.forEach((p, index) => {
    if (p.isVoid !== true) nonVoidIndex.set(index, nonVoidIndex.size);
  });
  const rank = new Array<number>(nonVoidIndex.size);
  let next = 0;
  for (const { index } of order) {
    const k = nonVoidIndex.get(index);
    if (k !== undefined) rank[k] = next++;
  }
  return rank;
}

export function measurePage(page: CheckPage, direction: string, paper: CheckPaper, shots: ShotWidths): Measured {
  const [W, H] = paper.trimMm;
  const trim = { W, H };
  const panels = page.panels.filter((p) => p.isVoid !== true);
  const polys = panels.map((p) => p.poly);
  const rank = paintRanks(page.panels);
  const byRank = panels.map((_, k) => k).sort((a, b) => rank[a] - rank[b]);
  const grid = sampleGrid({
    painted: byRank.map((k) => polys[k]),
    voids: page.panels.filter((p) => p.isVoid === true).map((p) => p.poly),
    columns: gridColumns(W, H),
    insetX: paper.insetX,
    insetY: paper.insetY,
  });
  const sample = new Array<number>(panels.length);
  const visible = new Array<number>(panels.length);
  byRank.forEach((k, r) => {
    sample[k] = grid.sample[r];
    visible[k] = grid.visible[r];
  });
  const clipped = polys.map((poly) => clippedMm(poly, trim));
  const fullWidth = polys.map(isFullWidth);
  return {
    page: page.page,
    direction,
    paper,
    trim,
    shots,
    panels,
    boxes: polys.map(boundingBox),
    widthMm: clipped.map((c) => c.widthMm),
    heightMm: clipped.map((c) => c.heightMm),
    bleeding: polys.map(bleeds),
    deviations: polys.map((poly) => deviations(poly, trim)),
    fullWidth,
    rank,
    sample,
    visible,
    coverage: grid.plate === 0 ? 0 : grid.covered / grid.plate,
    ratio: areaRatio(sample),
    fullrun: longestRun(fullWidth),
    runs: squareRuns(
      panels.map((p) => ({ poly: p.poly, balloonCount: p.balloons?.length ?? 0 })),
      trim,
    ),
  };
}
