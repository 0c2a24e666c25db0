// What a page draws, worked out from its panels on every draw: paint order,
// clip polygons, dimming, outlines, layers and the letters over the page.
import { paintOrder, panelBox, type Box } from '../layout';
import { balloonSeed } from '../lettering';
import { EFFECTS, type BalloonType, type Layer, type Panel, type Point, type Rect, type Tail } from '../model';

/** Page units across; outlines are drawn in a page 1000 wide. */
export const VIEW_WIDTH = 1000;
export const FLASHBACK_OPACITY = 0.42;
/** Base font size of a page, as a fraction of its pixel width. */
export const PAGE_FONT = 0.0215;
const DEFAULT_SFX_SIZE = 0.12;
// The B5 aspect, used for every page size on purpose.
const SFX_ASPECT = 257 / 182;
const EPS = 1e-6;

const STROKES: Readonly<Record<string, number>> = { thin: 2.4, normal: 4.2, bold: 7.5 };

export function viewHeight(trimMm: readonly [number, number]): number {
  return Math.round((VIEW_WIDTH * trimMm[1]) / trimMm[0]);
}

/** Stroke width in view units; anything outside the table draws as `normal`. */
export function strokeWidth(frame: string): number {
  return Object.hasOwn(STROKES, frame) ? STROKES[frame] : STROKES.normal;
}

export interface Outline {
  /** Vertices in page fractions. */
  readonly points: readonly Point[];
  readonly box: Box;
  readonly strokeWidth: number;
}

export interface LayerPlan {
  readonly rect: Rect;
  readonly base: boolean;
  readonly box: Box;
  readonly frame: Outline | null;
}

export interface PanelPlan {
  readonly id: string;
  readonly panel: Panel;
  readonly box: Box;
  /** The polygon in fractions of its box. */
  readonly clip: readonly Point[];
  readonly opacity: number | null;
  readonly frame: Outline | null;
  readonly layers: readonly LayerPlan[];
}

export interface BalloonPlan {
  readonly type: BalloonType | undefined;
  readonly tail: Tail | null;
  readonly seed: number;
  /** Percent of the page, or null for no limit. */
  readonly maxHeight: number | null;
}

export interface SfxPlan {
  readonly fontEm: number;
  readonly rotate: number;
}

export interface LetterPlan {
  readonly panel: string;
  /** The panel's label, or its id when the label is unknown. */
  readonly label: string;
  readonly panelBox: Box;
  readonly kind: 'balloon' | 'sfx';
  readonly index: number;
  /** In page fractions. */
  readonly at: Point;
  readonly text: string;
  readonly balloon?: BalloonPlan;
  readonly sfx?: SfxPlan;
}

export interface PagePlan {
  readonly panels: readonly PanelPlan[];
  readonly letters: readonly LetterPlan[];
}

const FADING = new Set<string>(EFFECTS.filter((e) => e.overlay === 'fade').map((e) => e.value));

const frac = (v: number, origin: number, size: number) => (size === 0 ? 0 : (v - origin) / size);

function rectCorners(b: Box): Point[] {
  return [
    [b.x, b.y],
    [b.x + b.w, b.y],
    [b.x + b.w, b.y + b.h],
    [b.x, b.y + b.h],
  ];
}

export function panelFrameKind(panel: Pick<Panel, 'isVoid' | 'frame'>): string {
  if (panel.isVoid) return 'none';
  return panel.frame ?? 'normal';
}

export function isBaseRect([x, y, w, h]: Rect): boolean {
  return x <= EPS && y <= EPS && w >= 1 - EPS && h >= 1 - EPS;
}

export function layerPlans(panel: Panel, box: Box): LayerPlan[] {
  const whole: Layer = { rect: [0, 0, 1, 1] };
  const layers = panel.layers && panel.layers.length > 0 ? panel.layers : [whole];
  return layers.map((layer): LayerPlan => {
    const [x, y, w, h] = layer.rect;
    const base = isBaseRect(layer.rect);
    const lbox = { x: box.x + x * box.w, y: box.y + y * box.h, w: w * box.w, h: h * box.h };
    const kind: string = layer.frame ?? (base ? 'none' : 'normal');
    const frame = kind === 'none' ? null : { points: rectCorners(lbox), box: lbox, strokeWidth: strokeWidth(kind) };
    return { rect: layer.rect, base, box: lbox, frame };
  });
}

export function panelPlan(panel: Panel): PanelPlan {
  const box = panelBox(panel);
  const kind = panelFrameKind(panel);
  return {
    id: panel.id,
    panel,
    box,
    clip: panel.poly.map(([x, y]): Point => [frac(x, box.x, box.w), frac(y, box.y, box.h)]),
    opacity: (panel.fx ?? []).some((f) => FADING.has(f)) ? FLASHBACK_OPACITY : null,
    frame: kind === 'none' ? null : { points: panel.poly, box, strokeWidth: strokeWidth(kind) },
    layers: layerPlans(panel, box),
  };
}

/** The stored "\n" pairs become line breaks. */
export function letterText(stored: string): string {
  return stored.split('\\n').join('\n');
}

export function sfxFontEm(size: number | undefined, boxH: number): number {
  const s = size ? size : DEFAULT_SFX_SIZE;
  return (s * boxH * SFX_ASPECT) / PAGE_FONT;
}

export function balloonMaxHeight(w: number | undefined): number | null {
  return w ? w * 320 : null;
}

function anchorOnPage(at: Point, box: Box): Point {
  return [box.x + at[0] * box.w, box.y + at[1] * box.h];
}

export function letterPlans(panel: Panel): LetterPlan[] {
  const box = panelBox(panel);
  const common = { panel: panel.id, label: panel.label || panel.id, panelBox: box };
  const balloons = (panel.balloons ?? []).map(
    (b, index): LetterPlan => ({
      ...common,
      kind: 'balloon',
      index,
      at: anchorOnPage(b.at, box),
      text: letterText(b.text),
      balloon: { type: b.type, tail: b.tail, seed: balloonSeed(b.text, b.type, b.at), maxHeight: balloonMaxHeight(b.w) },
    }),
  );
  const sfx = (panel.sfx ?? []).map(
    (s, index): LetterPlan => ({
      ...common,
      kind: 'sfx',
      index,
      at: anchorOnPage(s.at, box),
      text: letterText(s.text),
      sfx: { fontEm: sfxFontEm(s.size, box.h), rotate: s.rot ?? 0 },
    }),
  );
  return [...balloons, ...sfx];
}

// Pages are immutable and shared while unchanged, so a plan stays valid for its
// panel list; every redraw of an unchanged page (selection, a drag elsewhere) reuses it.
const plans = new WeakMap<readonly Panel[], PagePlan>();

// A panel's plans likewise stay valid for the panel, so a page with one edited
// panel keeps the others' plans, and their views can skip the redraw.
const panelPlans = new WeakMap<Panel, PanelPlan>();
const panelLetters = new WeakMap<Panel, LetterPlan[]>();

function cached<K extends object, T>(cache: WeakMap<K, T>, make: (key: K) => T): (key: K) => T {
  return (key) => {
    let value = cache.get(key);
    if (value === undefined) {
      value = make(key);
      cache.set(key, value);
    }
    return value;
  };
}

const knownPanelPlan = cached(panelPlans, panelPlan);
const knownLetterPlans = cached(panelLetters, letterPlans);

export const pagePlan = cached(plans, (panels: readonly Panel[]): PagePlan => ({
  panels: paintOrder(panels).map(knownPanelPlan),
  letters: panels.flatMap(knownLetterPlans),
}));

/** A CSS clip polygon through box-fraction vertices, 3 decimals per percentage. */
export function clipPolygon(clip: readonly Point[]): string {
  const pct = (v: number) => `${(v * 100).toFixed(3)}%`;
  return `polygon(${clip.map(([x, y]) => `${pct(x)} ${pct(y)}`).join(', ')})`;
}
