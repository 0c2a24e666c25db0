import { PAGE_SIZES, type PageSize } from './vocab';

/** The manuscript sheet every paper is scaled from, in millimetres. */
export const PAGE_TEMPLATE = {
  sheetMm: [257, 364],
  bleedMm: [240, 330],
  trimMm: [220, 310],
  basicFrameMm: [180, 270],
  marginMm: 20,
} as const;

export interface Paper {
  readonly pageSize: PageSize;
  readonly trimMm: readonly [number, number];
  readonly basicFrameMm: readonly [number, number];
  readonly scale: number;
  /** Basic-frame margins as fractions of the trim width and height. */
  readonly insetX: number;
  readonly insetY: number;
}

export interface PressSheet {
  readonly trimMm: readonly [number, number];
  readonly sheetMm: readonly [number, number];
  readonly bleedMm: number;
}

export function trimOf(pageSize: PageSize): readonly [number, number] {
  const entry = PAGE_SIZES.find((p) => p.value === pageSize);
  if (!entry) throw new RangeError(`用紙サイズ ${String(pageSize)} は扱えない`);
  return entry.trimMm;
}

export function paper(pageSize: PageSize): Paper {
  const [W, H] = trimOf(pageSize);
  const [tw, th] = PAGE_TEMPLATE.trimMm;
  const [fw, fh] = PAGE_TEMPLATE.basicFrameMm;
  // Smallest scale at which the template's trim covers this trim both ways.
  const s = Math.max(W / tw, H / th);
  return {
    pageSize,
    trimMm: [W, H],
    basicFrameMm: [fw * s, fh * s],
    scale: s,
    insetX: (W - fw * s) / 2 / W,
    insetY: (H - fh * s) / 2 / H,
  };
}

/** Bleed defaults to 3 mm only when no value is given at all. */
export function pressSheet(pageSize: PageSize = 'B5', bleedMm: number | null | undefined | '' = 3): PressSheet {
  const [W, H] = trimOf(pageSize);
  const bleed = typeof bleedMm === 'number' && Number.isFinite(bleedMm) && bleedMm > 0 ? bleedMm : 0;
  return { trimMm: [W, H], sheetMm: [W + 2 * bleed, H + 2 * bleed], bleedMm: bleed };
}
