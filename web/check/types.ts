// What the check reads of a page; the model's pages fit these shapes.
import type { Camera, Point, Polygon, Shot } from '../model';
import type { PageIssue } from './issues';

export interface CheckLayer {
  /** [x, y, w, h] of the panel box; an empty list stands for the whole panel. */
  readonly rect: readonly number[];
  readonly camera?: Camera;
}

export interface CheckPanel {
  readonly label: string;
  readonly poly: Polygon;
  readonly isVoid?: boolean;
  readonly z?: number;
  readonly camera?: Camera;
  readonly layers?: readonly CheckLayer[];
  readonly frame?: string;
  readonly balloons?: readonly { readonly text: string; readonly at: Point }[];
  readonly reserve?: readonly unknown[];
}

export interface CheckPage {
  readonly page: number;
  readonly panels: readonly CheckPanel[];
}

/** The paper as the check reads it. */
export interface CheckPaper {
  readonly trimMm: readonly [number, number];
  readonly insetX: number;
  readonly insetY: number;
}

/** Least clipped width in millimetres at which a panel holds a shot. */
export type ShotWidths = Readonly<Partial<Record<Shot, number>>>;

export const DEFAULT_SHOT_WIDTHS: ShotWidths = {
  'extreme-long': 34.3,
  long: 34.3,
  'full-body': 34.3,
  medium: 33.9,
  bust: 34.1,
  'eyes-close-up': 38.5,
  'face-close-up': 38.5,
  'hands-close-up': 22,
  'feet-close-up': 22,
  'chest-close-up': 22,
};

export interface PageMetricsReport {
  readonly panels: number;
  readonly tilted: number;
  readonly bleed: number;
  readonly ratio: number;
  readonly cov: number;
  readonly fullrun: number;
  readonly deform: number;
  readonly layers: number;
  readonly runs: readonly number[];
}

export interface PageReport {
  readonly page: number;
  readonly issues: readonly PageIssue[];
  readonly metrics: PageMetricsReport;
}
