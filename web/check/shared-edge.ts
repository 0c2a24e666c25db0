// Whether a slanted edge is a cut shared with a neighbouring panel: parallel,
// close and overlapping along its length, all in millimetres.
import type { Point, Polygon } from '../model';
import { edges, type Trim } from './geometry';

interface LineForm {
  readonly na: number;
  readonly nb: number;
  readonly offset: number;
  readonly p: Point;
  readonly q: Point;
}

function lineForm(P: Point, Q: Point, trim: Trim): LineForm {
  const p: Point = [P[0] * trim.W, P[1] * trim.H];
  const q: Point = [Q[0] * trim.W, Q[1] * trim.H];
  const a = q[1] - p[1];
  const b = p[0] - q[0];
  const d = Math.hypot(a, b) || 1;
  return { na: a / d, nb: b / d, offset: (a * p[0] + b * p[1]) / d, p, q };
}

function projectionSpan(line: LineForm, dirX: number, dirY: number): [number, number] {
  const s = line.p[0] * dirX + line.p[1] * dirY;
  const t = line.q[0] * dirX + line.q[1] * dirY;
  return s <= t ? [s, t] : [t, s];
}

function sharedWith(e: LineForm, f: LineForm): boolean {
  const c = e.na * f.na + e.nb * f.nb;
  if (Math.abs(c) < 0.995) return false;
  const offsetF = c > 0 ? f.offset : -f.offset;
  if (Math.abs(e.offset - offsetF) > 3.5) return false;
  const dirX = -e.nb;
  const dirY = e.na;
  const [eLo, eHi] = projectionSpan(e, dirX, dirY);
  const [fLo, fHi] = projectionSpan(f, dirX, dirY);
  return Math.min(eHi, fHi) - Math.max(eLo, fLo) > 8;
}

/** Edge P→Q is shared when some edge of the other polygons lies on the same cut. */
export function isSharedEdge(P: Point, Q: Point, others: readonly Polygon[], trim: Trim): boolean {
  const e = lineForm(P, Q, trim);
  return others.some((poly) => edges(poly).some(([p, q]) => sharedWith(e, lineForm(p, q, trim))));
}
