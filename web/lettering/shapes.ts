// Balloon outline shapes, tail directions and the box fitted around measured text.

export type ShapeKind = 'blob' | 'arc' | 'poly';

export interface BalloonShape {
  readonly kind: ShapeKind;
  /** outline points of a blob */
  readonly n?: number;
  /** wobble strength of a blob */
  readonly jit?: number;
  /** bump depth, as a fraction of the box's smaller side */
  readonly amp?: number;
  /** bump spacing, in multiples of the bump depth */
  readonly pitch?: number;
  /** depth of a jagged outline's inward points, as a fraction of `amp` */
  readonly inner?: number;
  /** tail length, as a fraction of the box's smaller side */
  readonly reach?: number;
  /** outline points spanned by the tail's base */
  readonly span?: number;
  /** a second, inner outline */
  readonly double?: boolean;
}

export interface Vector {
  readonly x: number;
  readonly y: number;
}

export interface FittedBox {
  readonly w: number;
  readonly h: number;
  readonly padX: number;
  readonly padY: number;
}

const SHAPES: Readonly<Record<string, BalloonShape>> = Object.freeze({
  normal: { kind: 'blob', n: 14, jit: 1, reach: 0.3, span: 3 },
  thought: { kind: 'blob', n: 16, jit: 0.9 },
  cloud: { kind: 'arc', amp: 0.085, pitch: 2.6, reach: 0.26, span: 2 },
  cloud2: { kind: 'arc', amp: 0.085, pitch: 2.6, reach: 0.26, span: 2, double: true },
  shout: { kind: 'poly', amp: 0.095, pitch: 2.6, inner: 0.52, reach: 0.34, span: 3 },
  spiky: { kind: 'poly', amp: 0.105, pitch: 1.7, inner: 0.6, reach: 0.38, span: 3 },
});

// Diagonals are 0.7 on each axis on purpose, not 1/√2.
const TAILS: Readonly<Record<string, Vector>> = Object.freeze({
  bottom: { x: 0, y: 1 },
  top: { x: 0, y: -1 },
  left: { x: -1, y: 0 },
  right: { x: 1, y: 0 },
  'bottom-left': { x: -0.7, y: 0.7 },
  'bottom-right': { x: 0.7, y: 0.7 },
  'top-left': { x: -0.7, y: -0.7 },
  'top-right': { x: 0.7, y: -0.7 },
});

/** The outline shape of a balloon type; null for `mono`, `none` and anything unknown. */
export function balloonShape(type: string | null | undefined): BalloonShape | null {
  if (typeof type !== 'string' || !Object.hasOwn(SHAPES, type)) return null;
  return SHAPES[type];
}

/** The direction of a tail value; null for no tail. */
export function tailVector(tail: string | null | undefined): Vector | null {
  if (typeof tail !== 'string' || !Object.hasOwn(TAILS, tail)) return null;
  return TAILS[tail];
}

/** 2 for a double cloud, else 1. */
export function ringCount(shape: BalloonShape): number {
  return shape.kind === 'arc' && shape.double ? 2 : 1;
}

const ENLARGE = 1.12;
const ASPECT_CAP = 2.4;
const PASSES = 4;

function margin(shape: BalloonShape, m: number): number {
  const amp = shape.amp ?? 0;
  if (shape.kind === 'blob') return 2;
  if (shape.kind === 'arc') return m * amp + (shape.double ? m * 0.075 : 0);
  return m * amp * (1 + (shape.inner ?? 0) * 1.3);
}

/** The balloon box around a text block of tw × th; null when the block is empty. */
export function fitBox(
  tw: number | null | undefined,
  th: number | null | undefined,
  shape: BalloonShape,
): FittedBox | null {
  if (!tw || !th) return null;
  // half-axes of the ellipse through the text block's corners
  let rx = (tw / 2) * Math.SQRT2 * ENLARGE;
  let ry = (th / 2) * Math.SQRT2 * ENLARGE;
  if (ry / rx > ASPECT_CAP) rx = ry / ASPECT_CAP;
  else if (rx / ry > ASPECT_CAP) ry = rx / ASPECT_CAP;
  let w = 2 * rx;
  let h = 2 * ry;
  // the outline is drawn inside the box, so the margin grows with the box
  const q = shape.kind === 'poly' ? 1 : 0.93;
  for (let pass = 0; pass < PASSES; pass++) {
    const t = margin(shape, Math.min(w, h));
    w = 2 * (rx / q + t);
    h = 2 * (ry / q + t);
  }
  return { w, h, padX: (w - tw) / 2, padY: (h - th) / 2 };
}
