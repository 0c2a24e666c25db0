// The data the studio works on. Works are immutable values: edits return a
// new work that shares every unchanged page and panel.
import type {
  Angle,
  BalloonType,
  Corner,
  Direction,
  Effect,
  FramePosition,
  PageSize,
  Shot,
  Tail,
  WritingMode,
} from './vocab';

export type Language = 'ja' | 'en';

/** One text in both interface languages; may hold `{name}` placeholders. */
export interface TextPair {
  readonly ja: string;
  readonly en: string;
}

/** [x, y] in fractions of the page trim (or of a panel box for anchors). */
export type Point = readonly [number, number];
export type Polygon = readonly Point[];
/** [x, y, w, h] in fractions of a bounding box. */
export type Rect = readonly [number, number, number, number];

export interface Camera {
  readonly shot: Shot;
  readonly angle: Angle;
}

export interface Character {
  readonly id: string;
  readonly name: string;
  /** Appearance, written for the art prompt. */
  readonly features: string;
}

export interface CastEntry {
  /** A character `id`. */
  readonly ref: string;
  readonly pos: FramePosition;
  /** "なし" means none and is left out of prompts. */
  readonly expr: string;
  readonly pose: string;
}

export interface Balloon {
  readonly text: string;
  readonly at: Point;
  readonly type?: BalloonType;
  readonly tail: Tail | null;
  /** Extent limit, drawn as w × 320 %. */
  readonly w?: number;
}

export interface Sfx {
  readonly text: string;
  readonly at: Point;
  /** Font size factor; 0.12 when missing or 0. */
  readonly size?: number;
  /** Rotation in degrees; 0 when missing. */
  readonly rot?: number;
}

export type FrameWeight = 'none' | 'thin' | 'normal' | 'bold';

export interface Layer {
  readonly rect: Rect;
  readonly frame?: FrameWeight;
  readonly camera?: Camera;
  readonly chars?: readonly CastEntry[];
  readonly bg?: string;
  readonly fx?: readonly Effect[];
  readonly reserve?: readonly Corner[];
  readonly weight?: number | null;
}

export interface Panel {
  readonly id: string;
  /** "p<page>-<n>"; ties the panel to its tier-plan cell. */
  readonly label: string;
  readonly camera: Camera;
  readonly weight: number | null;
  readonly poly: Polygon;
  readonly bg?: string;
  readonly fx?: readonly Effect[];
  readonly reserve?: readonly Corner[];
  readonly chars?: readonly CastEntry[];
  readonly balloons?: readonly Balloon[];
  readonly sfx?: readonly Sfx[];
  readonly frame?: FrameWeight;
  readonly layers?: readonly Layer[];
  readonly isVoid?: boolean;
  readonly z?: number;
}

export interface PageMetrics {
  readonly panels: number;
  readonly tilted: number;
  readonly deform: number;
  readonly bleed: number;
  readonly fullrun: number;
  readonly ratio: number;
  readonly cov: number;
}

export interface Page {
  readonly page: number;
  readonly note: string;
  readonly panels: readonly Panel[];
  readonly metrics: PageMetrics;
}

export interface WorkMeta {
  readonly title: string;
  readonly pageSize: PageSize;
  readonly writingMode: WritingMode;
  readonly direction: Direction;
  readonly bleedMm?: number;
  /** Art style paragraph; first line of a final-art prompt. */
  readonly style: string;
}

export interface Work {
  readonly id: string;
  readonly meta: WorkMeta;
  readonly characters: readonly Character[];
  readonly pages: readonly Page[];
}

export interface StoryCharacter {
  readonly id: string;
  readonly name: string;
  readonly age: number;
  readonly note: string;
}

export interface Story {
  readonly title: string;
  readonly format: string;
  /** Paragraphs separated by one blank line. */
  readonly aim: string;
  readonly body: readonly string[];
  readonly rules: readonly string[];
  readonly chars: readonly StoryCharacter[];
}
