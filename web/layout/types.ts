import type { Point, Rect } from '../model';

export type Side = 'top' | 'bottom' | 'left' | 'right';

export interface Over {
  readonly label: string;
  /** [x, y, w, h] in the cell's box; missing numbers take 0, 0, 1, 1. */
  readonly rect: readonly number[] | Rect;
}

export interface Cell {
  readonly label: string;
  readonly weight?: number | null;
  readonly w?: number;
  readonly vcut?: number;
  readonly bleed?: readonly Side[];
  readonly shrink?: number;
  readonly over?: readonly Over[];
  readonly isVoid?: boolean;
  readonly z?: number;
  readonly balloons?: readonly { readonly at: Point }[];
  readonly sfx?: readonly { readonly at: Point }[];
}

export interface Tier {
  readonly cells: readonly Cell[];
  readonly h?: number;
  readonly cut?: number;
  readonly bleed?: readonly Side[];
}

export interface TierPlanPage {
  readonly page: number;
  readonly tiers: readonly Tier[];
}

export interface TierPlan {
  /** "ltr" lays cells left to right; anything else right to left. */
  readonly direction?: string;
  readonly pages: readonly TierPlanPage[];
}

export interface LayoutEntry {
  readonly label: string;
  readonly poly: readonly Point[];
  readonly isOver: boolean;
  readonly isVoid: boolean;
  readonly z?: number;
  readonly balloons: readonly Point[];
  readonly sfx: readonly Point[];
}

export interface Box {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}
