import type { Point } from '../model';
import type { Box } from './types';

export const TIER_GAP = 0.0172;
export const CELL_GAP = 0.0117;
export const ANCHOR_MARGIN = 0.012;
export const BLEED_LOW = -0.06;
export const BLEED_HIGH = 1.06;
export const SIZE_BASE = 1.4;

/**
 * Nearest 4-decimal number to the exact double, halves away from zero.
 * toFixed works on the exact binary value, which scaling by 1e4 would not;
 * `|| 0` folds a rounded -0 into 0.
 */
export function round4(x: number): number {
  return Number(x.toFixed(4)) || 0;
}

/** The size of a weight: 1.4^(w − 2) with w clamped to 1..5; missing or null counts as 2. */
export function weightSize(weight: number | null | undefined): number {
  const w = weight ?? 2;
  return SIZE_BASE ** (Math.min(5, Math.max(1, w)) - 2);
}

export function boxOf(poly: readonly Point[]): Box {
  if (poly.length === 0) return { x: 0, y: 0, w: 0, h: 0 };
  const xs = poly.map((p) => p[0]);
  const ys = poly.map((p) => p[1]);
  const x = Math.min(...xs);
  const y = Math.min(...ys);
  return { x, y, w: Math.max(...xs) - x, h: Math.max(...ys) - y };
}

export const tanDeg = (deg: number) => Math.tan((deg * Math.PI) / 180);
