// Page view geometry shared by the renderer, the reader, the panes and the check.
import type { Paper, Point } from '../model';
import { boxOf } from './geometry';
import type { Box } from './types';

/** The binding side, into which nothing bleeds. */
export function gutterSide(page: number, direction: string = 'rtl'): 'left' | 'right' {
  const odd = page % 2 === 1;
  if (direction === 'ltr') return odd ? 'left' : 'right';
  return odd ? 'right' : 'left';
}

export function pageAspect(paper: Pick<Paper, 'trimMm'>): number {
  return paper.trimMm[1] / paper.trimMm[0];
}

export function pagePixelSize(
  paper: Pick<Paper, 'trimMm'>,
  availableWidth: number,
  availableHeight: number,
  perRow = 1,
  padding = 14,
): { pw: number; ph: number } {
  const r = pageAspect(paper);
  const pw = Math.max(110, Math.floor(Math.min((availableWidth - padding) / perRow, availableHeight / r)));
  return { pw, ph: Math.round(pw * r) };
}

/** [left page, right page] of a spread; either may be null. */
export function spreadPages<P>(
  pages: readonly P[],
  index: number,
  twoPage: boolean,
  direction: string,
): [P | null, P | null] {
  const at = (i: number): P | null => (i >= 0 && i < pages.length ? pages[i] : null);
  if (pages.length === 0) return [null, null];
  let first: P | null;
  let second: P | null = null;
  if (twoPage) {
    // P.1 stands alone where a second page would sit, facing the inside
    // cover, so its gutter lies where the gutter rule puts it; then 2–3,
    // 4–5 … face each other.
    if (index < 1) [first, second] = [null, at(0)];
    else [first, second] = [at(2 * index - 1), at(2 * index)];
  } else {
    first = at(Math.min(Math.max(index, 0), pages.length - 1));
  }
  return direction === 'ltr' ? [first, second] : [second, first];
}

function readOrder<P>(pair: [P | null, P | null], direction: string): [P | null, P | null] {
  const [left, right] = pair;
  return direction === 'ltr' ? [left, right] : [right, left];
}

/** The page on the first-read side, or the one page there when that side is empty. */
export function firstReadPage<P>(pages: readonly P[], index: number, twoPage: boolean, direction: string): P | null {
  const [first, second] = readOrder(spreadPages(pages, index, twoPage, direction), direction);
  return first ?? second;
}

export function spreadCount(pages: readonly unknown[], twoPage: boolean): number {
  const n = pages.length;
  return twoPage ? 1 + Math.ceil(Math.max(0, n - 1) / 2) : n;
}

export function spreadOfPage(pageIndex: number, twoPage: boolean): number {
  return twoPage ? Math.ceil(pageIndex / 2) : pageIndex;
}

export function spreadLabel(
  pages: readonly { readonly page: number }[],
  index: number,
  twoPage: boolean,
  direction: string,
): string {
  const [first, second] = readOrder(spreadPages(pages, index, twoPage, direction), direction);
  if (first && second) return `P.${first.page}–${second.page}`;
  const one = first ?? second;
  return one ? `P.${one.page}` : '—';
}

/** Panels in painting order: the later painted lies above. */
export function paintOrder<T extends { readonly z?: number }>(panels: readonly T[]): T[] {
  return panels
    .map((panel, index) => ({ panel, index, key: panel.z ?? -index }))
    .sort((a, b) => a.key - b.key || b.index - a.index)
    .map((e) => e.panel);
}

export function panelBox(panel: { readonly poly: readonly Point[] }): Box {
  return boxOf(panel.poly);
}

/** 3.1 mm across and 5.5 mm down, widened by a tenth, in page fractions. */
export function junctionTolerance(paper: Pick<Paper, 'trimMm'>): { x: number; y: number } {
  return { x: (3.1 / paper.trimMm[0]) * 1.1, y: (5.5 / paper.trimMm[1]) * 1.1 };
}
