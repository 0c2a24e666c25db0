// Measures of panel polygons in page fractions of the trim; lengths in
// millimetres are x differences × W and y differences × H.
import type { Point, Polygon } from '../model';
import { SLANT_DEG } from './thresholds';

export interface Trim {
  readonly W: number;
  readonly H: number;
}

export interface Box {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

/** Crossing-rule inside test; the grid repeats this exact expression per row. */
export function insidePolygon(x: number, y: number, poly: Polygon): boolean {
  let inside = false;
  for (let k = 0, m = poly.length; k < m; k++) {
    const [x1, y1] = poly[k];
    const [x2, y2] = poly[(k + 1) % m];
    if (y1 > y !== y2 > y && x < x1 + ((x2 - x1) * (y - y1)) / (y2 - y1)) inside = !inside;
  }
  return inside;
}

export function boundingBox(poly: Polygon): Box {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (const [x, y] of poly) {
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  return { x0, y0, x1, y1 };
}

/** The polygon's extent cut to the trim, in page fractions (may be negative). */
export function clippedExtent(poly: Polygon): { width: number; height: number } {
  const b = boundingBox(poly);
  return { width: Math.min(b.x1, 1) - Math.max(b.x0, 0), height: Math.min(b.y1, 1) - Math.max(b.y0, 0) };
}

export function clippedMm(poly: Polygon, trim: Trim): { widthMm: number; heightMm: number } {
  const { width, height } = clippedExtent(poly);
  return { widthMm: Math.max(0, width * trim.W), heightMm: Math.max(0, height * trim.H) };
}

export function isFullWidth(poly: Polygon): boolean {
  return clippedExtent(poly).width >= 0.9;
}

export function bleeds(poly: Polygon): boolean {
  return poly.some(([x, y]) => x < 0 || x > 1 || y < 0 || y > 1);
}

export function edges(poly: Polygon): Array<readonly [Point, Point]> {
  return poly.map((p, k) => [p, poly[(k + 1) % poly.length]] as const);
}

function isDegenerate(dxMm: number, dyMm: number): boolean {
  return Math.abs(dxMm) < 1e-9 && Math.abs(dyMm) < 1e-9;
}

function deviationOf(dxMm: number, dyMm: number): number {
  const a = (Math.atan2(Math.abs(dyMm), Math.abs(dxMm)) * 180) / Math.PI;
  return Math.min(a, Math.abs(90 - a));
}

/** Degrees off the nearest axis, in millimetres; a degenerate edge gives 0. */
export function edgeDeviation(p: Point, q: Point, trim: Trim): number {
  const dx = (q[0] - p[0]) * trim.W;
  const dy = (q[1] - p[1]) * trim.H;
  return isDegenerate(dx, dy) ? 0 : deviationOf(dx, dy);
}

/** Deviations of the non-degenerate edges, in edge order. */
export function deviations(poly: Polygon, trim: Trim): number[] {
  const out: number[] = [];
  for (const [p, q] of edges(poly)) {
    const dx = (q[0] - p[0]) * trim.W;
    const dy = (q[1] - p[1]) * trim.H;
    if (!isDegenerate(dx, dy)) out.push(deviationOf(dx, dy));
  }
  return out;
}

/** Panels with at least one deformed edge, from each panel's deviations. */
export function deformedCount(perPanel: readonly (readonly number[])[]): number {
  return perPanel.filter((devs) => devs.some((d) => d >= SLANT_DEG)).length;
}

export function isUprightQuad(poly: Polygon, trim: Trim): boolean {
  return poly.length === 4 && deviations(poly, trim).every((d) => d < SLANT_DEG);
}

export function polygonArea(poly: Polygon): number {
  let sum = 0;
  for (let k = 0, m = poly.length; k < m; k++) {
    const [x1, y1] = poly[k];
    const [x2, y2] = poly[(k + 1) % m];
    sum += x1 * y2 - x2 * y1;
  }
  return Math.abs(sum) / 2;
}

export function vertexMean(poly: Polygon): Point {
  let sx = 0;
  let sy = 0;
  for (const [x, y] of poly) {
    sx += x;
    sy += y;
  }
  return [sx / poly.length, sy / poly.length];
}

export function aspect(poly: Polygon, trim: Trim): number {
  const { widthMm, heightMm } = clippedMm(poly, trim);
  return heightMm === 0 ? 0 : widthMm / heightMm;
}

/** Half to even on the floating-point product, so 0.145 gives 0.14. */
export function hundredths(v: number): number {
  const t = v * 100;
  const k = Math.floor(t);
  const f = t - k;
  if (f > 0.5) return (k + 1) / 100;
  if (f < 0.5 || k % 2 === 0) return k / 100;
  return (k + 1) / 100;
}

/**
 * Rows of bounding boxes: a box joins the first row it overlaps vertically by
 * more than 0.4 of the shorter height, in order of top edge.
 */
export function groupRows(polys: readonly Polygon[]): Box[][] {
  const boxes = polys.map(boundingBox);
  // Array sort is stable, so equal tops keep the list order.
  const sorted = [...boxes].sort((a, b) => a.y0 - b.y0);
  const rows: Array<{ y0: number; y1: number; boxes: Box[] }> = [];
  for (const box of sorted) {
    const row = rows.find(
      (r) => Math.min(r.y1, box.y1) - Math.max(r.y0, box.y0) > 0.4 * Math.min(r.y1 - r.y0, box.y1 - box.y0),
    );
    if (row) {
      row.y0 = Math.min(row.y0, box.y0);
      row.y1 = Math.max(row.y1, box.y1);
      row.boxes.push(box);
    } else {
      rows.push({ y0: box.y0, y1: box.y1, boxes: [box] });
    }
  }
  return rows.map((r) => r.boxes);
}
