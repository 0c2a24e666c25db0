// One tier-plan page → the panels' polygons inside the paper's basic frame.
import type { Paper, Point } from '../model';
import { clampAnchors, insetEntries } from './cell';
import { TierPlanError } from './errors';
import { BLEED_HIGH, BLEED_LOW, CELL_GAP, TIER_GAP, round4, tanDeg, weightSize } from './geometry';
import type { Cell, LayoutEntry, Side, Tier, TierPlanPage } from './types';
import { gutterSide } from './view';

type Line = (t: number) => number;
const flat =
  (v: number): Line =>
  () =>
    v;

function tierHeight(tier: Tier): number {
  if (tier.h !== undefined) return tier.h;
  if (tier.cells.length === 0) return 1;
  return Math.max(...tier.cells.map((c) => weightSize(c.weight)));
}

const cellWidth = (cell: Cell) => cell.w ?? weightSize(cell.weight);

/** Running sums 0, s1, s1+s2, …, refusing a total that cannot divide a band. */
function cumulative(parts: readonly number[], what: string): { sums: number[]; total: number } {
  const sums = [0];
  for (const p of parts) sums.push(sums[sums.length - 1] + p);
  const total = sums[sums.length - 1];
  if (!(Number.isFinite(total) && total > 0)) {
    throw new TierPlanError(`${what}の合計が ${total} なので割り付けられない（正の数が必要）`);
  }
  return { sums, total };
}

function tierBleeds(tier: Tier): Side[] {
  const list = [...(tier.bleed ?? [])];
  for (const cell of tier.cells) {
    for (const side of cell.bleed ?? []) {
      if ((side === 'top' || side === 'bottom') && !list.includes(side)) list.push(side);
    }
  }
  return list;
}

export function layoutPage(plan: TierPlanPage, direction: string | undefined, paper: Paper): LayoutEntry[] {
  const ltr = direction === 'ltr';
  const gutter = gutterSide(plan.page, ltr ? 'ltr' : 'rtl');
  const { insetX: ix, insetY: iy } = paper;
  const a = paper.trimMm[0] / paper.trimMm[1];
  const tiers = plan.tiers;
  const n = tiers.length;
  if (n === 0) return [];

  const { sums: hs, total: T } = cumulative(tiers.map(tierHeight), `P.${plan.page}: 段の高さ`);
  const ys = hs.map((s) => iy + ((1 - 2 * iy) * s) / T);
  // Border k turns about the page's middle; the outer two never slant.
  const border = (k: number): Line => {
    const slope = k === 0 || k === n ? 0 : tanDeg(tiers[k - 1].cut ?? 0) * a;
    return (x) => ys[k] + slope * (x - 0.5);
  };

  const entries: LayoutEntry[] = [];
  tiers.forEach((tier, i) => {
    const bleeds = tierBleeds(tier);
    const top: Line =
      i === 0 ? flat(bleeds.includes('top') ? BLEED_LOW : iy) : (x) => border(i)(x) + TIER_GAP / 2;
    const bottom: Line =
      i === n - 1 ? flat(bleeds.includes('bottom') ? BLEED_HIGH : 1 - iy) : (x) => border(i + 1)(x) - TIER_GAP / 2;
    const ym = (ys[i] + ys[i + 1]) / 2;

    const cells = tier.cells;
    const m = cells.length;
    if (m === 0) return;
    const { sums: ws, total: S } = cumulative(cells.map(cellWidth), `P.${plan.page} の${i + 1}段目: コマ幅`);
    const xs = ws.map((s) => (ltr ? ix + ((1 - 2 * ix) * s) / S : 1 - ix - ((1 - 2 * ix) * s) / S));
    const column = (k: number): Line => {
      const slope = k === 0 || k === m ? 0 : tanDeg(cells[k - 1].vcut ?? 0) / a;
      return (y) => xs[k] + slope * (y - 0.5);
    };

    cells.forEach((cell, j) => {
      const first = j === 0;
      const last = j === m - 1;
      const rightmost = ltr ? last : first;
      const leftmost = ltr ? first : last;
      const rightBorder = column(ltr ? j + 1 : j);
      const leftBorder = column(ltr ? j : j + 1);

      // Any named bleed lets the cell bleed at every outer side but the gutter.
      const named = bleeds.length + (cell.bleed?.length ?? 0) > 0;
      const bleedsAt = (side: Side) => named && side !== gutter;
      const right: Line = rightmost
        ? flat(bleedsAt('right') ? BLEED_HIGH : 1 - ix)
        : (y) => rightBorder(y) - CELL_GAP / 2;
      const left: Line = leftmost
        ? flat(bleedsAt('left') ? BLEED_LOW : ix)
        : (y) => leftBorder(y) + CELL_GAP / 2;

      const xR = right(ym);
      const xL = left(ym);
      let tR = top(xR);
      let tL = top(xL);
      let bR = bottom(xR);
      let bL = bottom(xL);
      const s = cell.shrink;
      if (s !== undefined && s > 0 && s < 1) {
        const cR = (tR + bR) / 2;
        const cL = (tL + bL) / 2;
        [tR, bR] = [cR + (tR - cR) * s, cR + (bR - cR) * s];
        [tL, bL] = [cL + (tL - cL) * s, cL + (bL - cL) * s];
      }
      const poly: Point[] = [
        [round4(right(tR)), round4(tR)],
        [round4(left(tL)), round4(tL)],
        [round4(left(bL)), round4(bL)],
        [round4(right(bR)), round4(bR)],
      ];
      const balloons = clampAnchors(poly, (cell.balloons ?? []).map((b) => b.at), paper);
      const sfx = clampAnchors(poly, (cell.sfx ?? []).map((b) => b.at), paper);
      entries.push(...insetEntries(cell, poly));
      entries.push({
        label: cell.label,
        poly,
        isOver: false,
        isVoid: cell.isVoid === true,
        ...(cell.z !== undefined ? { z: cell.z } : {}),
        balloons,
        sfx,
      });
    });
  });
  return entries;
}
