// What a laid-out cell adds besides its own polygon: clamped letter anchors
// and the upright inset rectangles of its `over` list.
import type { Paper, Point } from '../model';
import { TierPlanError } from './errors';
import { ANCHOR_MARGIN, boxOf, round4 } from './geometry';
import type { Cell, LayoutEntry } from './types';

const clamp = (v: number, lo: number, hi: number) => Math.min(Math.max(v, lo), hi);

/** Moves anchors (panel-box fractions) inside the basic frame, less the anchor margin. */
export function clampAnchors(
  poly: readonly Point[],
  anchors: readonly Point[],
  paper: Pick<Paper, 'insetX' | 'insetY'>,
): Point[] {
  const { x: x0, y: y0, w: bw, h: bh } = boxOf(poly);
  // A degenerate box has no inside to map into; keep what was planned.
  if (bw <= 0 || bh <= 0) return anchors.map((a) => a);
  const { insetX: ix, insetY: iy } = paper;
  return anchors.map(([ax, ay]) => {
    const px = clamp(x0 + ax * bw, ix + ANCHOR_MARGIN, 1 - ix - ANCHOR_MARGIN);
    const py = clamp(y0 + ay * bh, iy + ANCHOR_MARGIN, 1 - iy - ANCHOR_MARGIN);
    return [round4((px - x0) / bw), round4((py - y0) / bh)] as const;
  });
}

export function insetEntries(cell: Cell, poly: readonly Point[]): LayoutEntry[] {
  const { x: x0, y: y0, w: bw, h: bh } = boxOf(poly);
  return (cell.over ?? []).map((over) => {
    if (!Array.isArray(over.rect)) {
      throw new TierPlanError(`${over.label}: 差し込みコマに位置（rect）がない`);
    }
    const [rx = 0, ry = 0, rw = 1, rh = 1] = over.rect;
    const x1 = x0 + rx * bw;
    const y1 = y0 + ry * bh;
    const x2 = x1 + rw * bw;
    const y2 = y1 + rh * bh;
    const corners: Point[] = [
      [x1, y1],
      [x2, y1],
      [x2, y2],
      [x1, y2],
    ];
    return {
      label: over.label,
      poly: corners.map(([x, y]) => [round4(x), round4(y)] as const),
      isOver: true,
      isVoid: false,
      balloons: [],
      sfx: [],
    };
  });
}
