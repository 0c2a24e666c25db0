// Small page fixtures for the check's tests.
import { paper, type Point } from '../model';
import type { CheckPage, CheckPanel } from '../check/types';

export const B5 = paper('B5');

/** An upright rectangle in the layout's vertex order: right-top, left-top, left-bottom, right-bottom. */
export function box(x0: number, y0: number, x1: number, y1: number): Point[] {
  return [
    [x1, y0],
    [x0, y0],
    [x0, y1],
    [x1, y1],
  ];
}

/** A B5 square of the given side in millimetres, its left-top corner at (x, y) in millimetres. */
export function squareMm(xMm: number, yMm: number, sideMm: number): Point[] {
  const [W, H] = B5.trimMm;
  return box(xMm / W, yMm / H, (xMm + sideMm) / W, (yMm + sideMm) / H);
}

export function panel(label: string, poly: readonly Point[], extra: Partial<CheckPanel> = {}): CheckPanel {
  return { label, poly, ...extra };
}

export function pageOf(panels: readonly CheckPanel[], page = 1): CheckPage {
  return { page, panels };
}

/** n equal full-width tiers inside the basic frame, labelled p1-1 … */
export function tiers(n: number, page = 1): CheckPanel[] {
  const top = 0.07;
  const h = (0.93 - top) / n;
  return Array.from({ length: n }, (_, k) =>
    panel(`p${page}-${k + 1}`, box(0.09, top + k * h + 0.005, 0.91, top + (k + 1) * h - 0.005)),
  );
}

export const codes = (issues: readonly { code: string }[]) => issues.map((i) => i.code);
