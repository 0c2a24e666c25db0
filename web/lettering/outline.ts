// Outline paths of the three shape kinds, in the box's own coordinates.
import { noise } from './seed';
import type { BalloonShape, Vector } from './shapes';

type Point = readonly [number, number];

interface Tail {
  readonly span: number;
  readonly tip: Point;
  readonly pts: readonly Point[];
}

const num = (v: number): string => v.toFixed(1);
const pt = ([x, y]: Point): string => `${num(x)} ${num(y)}`;

function ring(w: number, h: number, ax: number, ay: number, c: number, seed: number, j: number): Point[] {
  const pts: Point[] = [];
  for (let o = 0; o < c; o++) {
    const theta = (2 * Math.PI * o) / c + noise(seed, o) * (Math.PI / c) * 0.34 * j;
    const f = 1 + noise(seed, o + 977) * 0.065 * j;
    pts.push([w / 2 + Math.cos(theta) * ax * f, h / 2 + Math.sin(theta) * ay * f]);
  }
  return pts;
}

/** Bumps around an ellipse of half-axes ax, ay: at least 6. */
export function bumpCount(ax: number, ay: number, d: number, pitch: number): number {
  // Ramanujan's perimeter
  const p = Math.PI * (3 * (ax + ay) - Math.sqrt((3 * ax + ay) * (ax + 3 * ay)));
  return Math.max(6, Math.round(p / (d * pitch)));
}

function tail(
  pts: readonly Point[],
  w: number,
  h: number,
  v: Vector,
  reach: number,
  seed: number,
  span: number,
): Tail {
  const n = pts.length;
  const s = Math.max(1, Math.min(span, n - 3));
  // the chord whose middle points furthest along the tail's direction
  let best = 0;
  let bestScore = -Infinity;
  for (let t = 0; t < n; t++) {
    const a = pts[t];
    const b = pts[(t + s) % n];
    const mx = (a[0] + b[0]) / 2 - w / 2;
    const my = (a[1] + b[1]) / 2 - h / 2;
    const len = Math.hypot(mx, my) || 1;
    const score = (mx * v.x + my * v.y) / len;
    if (score > bestScore) {
      bestScore = score;
      best = t;
    }
  }
  const p = pts[best];
  const q = pts[(best + s) % n];
  const length = Math.min(w, h) * reach;
  const gx = v.x + noise(seed, 7) * 0.22;
  const gy = v.y + noise(seed, 8) * 0.22;
  const g = Math.hypot(gx, gy) || 1;
  const tip: Point = [(p[0] + q[0]) / 2 + (gx / g) * length, (p[1] + q[1]) / 2 + (gy / g) * length];
  return { span: s, tip, pts: [...pts.slice(best), ...pts.slice(0, best)] };
}

type Segment = (pts: readonly Point[], k: number) => string;

// "M" at the first point; a tail swaps the outline between points 0 and s for
// two straight lines through its tip.
function path(pts: readonly Point[], t: Tail | null, segment: Segment): string {
  const list = t ? t.pts : pts;
  const parts = [`M ${pt(list[0])}`];
  let start = 0;
  if (t) {
    parts.push(`L ${pt(t.tip)}`, `L ${pt(list[t.span])}`);
    start = t.span;
  }
  for (let k = start; k < list.length; k++) parts.push(segment(list, k));
  parts.push('Z');
  return parts.join(' ');
}

const at = (pts: readonly Point[], k: number): Point => pts[((k % pts.length) + pts.length) % pts.length];

// A closed Catmull-Rom curve through the points.
const smooth: Segment = (pts, k) => {
  const a = at(pts, k);
  const b = at(pts, k + 1);
  const p = at(pts, k - 1);
  const n = at(pts, k + 2);
  const c1: Point = [a[0] + (b[0] - p[0]) / 6, a[1] + (b[1] - p[1]) / 6];
  const c2: Point = [b[0] - (n[0] - a[0]) / 6, b[1] - (n[1] - a[1]) / 6];
  return `C ${pt(c1)} ${pt(c2)} ${pt(b)}`;
};

const straight: Segment = (pts, k) => `L ${pt(at(pts, k + 1))}`;

const arcs =
  (seed: number): Segment =>
  (pts, k) => {
    const a = at(pts, k);
    const b = at(pts, k + 1);
    const r = num(Math.hypot(b[0] - a[0], b[1] - a[1]) * (0.62 + noise(seed, k + 41) * 0.14));
    return `A ${r} ${r} 0 0 1 ${pt(b)}`;
  };

function blobOutline(w: number, h: number, shape: BalloonShape, seed: number, v: Vector | null): string {
  const ax = w / 2 - 1.5;
  const ay = h / 2 - 1.5;
  if (ax <= 1 || ay <= 1) return '';
  const pts = ring(w, h, ax, ay, shape.n ?? 0, seed, shape.jit ?? 0);
  const t = v && shape.reach ? tail(pts, w, h, v, shape.reach, seed, shape.span ?? 2) : null;
  return path(pts, t, smooth);
}

function arcOutline(
  w: number,
  h: number,
  shape: BalloonShape,
  inset: number,
  seed: number,
  v: Vector | null,
): string {
  const d = Math.min(w, h) * (shape.amp ?? 0);
  const ax = w / 2 - d - inset;
  const ay = h / 2 - d - inset;
  if (ax <= 1 || ay <= 1) return '';
  const pts = ring(w, h, ax, ay, bumpCount(ax, ay, d, shape.pitch ?? 0), seed, 0.8);
  const t = v ? tail(pts, w, h, v, shape.reach ?? 0, seed, shape.span ?? 2) : null;
  return path(pts, t, arcs(seed));
}

function jaggedOutline(w: number, h: number, shape: BalloonShape, seed: number, v: Vector | null): string {
  // No minimum size, but a box without area has no bumps to count.
  if (!(w > 0 && h > 0)) return '';
  const d = Math.min(w, h) * (shape.amp ?? 0);
  const ax = w / 2 - d;
  const ay = h / 2 - d;
  const c = bumpCount(ax, ay, d, shape.pitch ?? 0);
  const pts: Point[] = [];
  // outward and inward points alternate
  for (let i = 0; i < 2 * c; i++) {
    const theta = (2 * Math.PI * i) / (2 * c) + noise(seed, i) * (Math.PI / (2 * c)) * 0.55;
    const base = i % 2 === 0 ? d : -d * (shape.inner ?? 0);
    const offset = base * (1 + noise(seed, i + 311) * 0.3);
    pts.push([w / 2 + Math.cos(theta) * (ax + offset), h / 2 + Math.sin(theta) * (ay + offset)]);
  }
  const t = v ? tail(pts, w, h, v, shape.reach ?? 0, seed, shape.span ?? 2) : null;
  return path(pts, t, straight);
}

/**
 * The outline of ring `ring` (0 the outer) of a w × h balloon box as SVG path
 * data; empty when the box is too small to draw.
 */
export function outlinePath(
  w: number,
  h: number,
  shape: BalloonShape,
  seed: number,
  tailVec: Vector | null,
  ringNo = 0,
): string {
  if (shape.kind === 'arc') {
    const inset = ringNo * Math.min(w, h) * 0.075;
    return arcOutline(w, h, shape, inset, seed + ringNo * 13, ringNo === 0 ? tailVec : null);
  }
  if (shape.kind === 'blob') return blobOutline(w, h, shape, seed, tailVec);
  return jaggedOutline(w, h, shape, seed, tailVec);
}
