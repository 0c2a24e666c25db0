// SHIM until web/layout exports these: the renderer's paint order, the gutter
// side and the junction tolerance. Replace with re-exports from '../layout'.
import type { CheckPaper } from './types';

export function paintOrder<T extends { readonly z?: number }>(panels: readonly T[]): T[] {
  const keyed = panels.map((p, index) => ({ p, index, key: p.z ?? -index }));
  keyed.sort((a, b) => a.key - b.key || b.index - a.index);
  return keyed.map((k) => k.p);
}

export function gutterSide(page: number, direction: string = 'rtl'): 'left' | 'right' {
  const odd = page % 2 === 1;
  if (direction === 'ltr') return odd ? 'left' : 'right';
  return odd ? 'right' : 'left';
}

export function junctionTolerance(paper: CheckPaper): { x: number; y: number } {
  return { x: (3.1 / paper.trimMm[0]) * 1.1, y: (5.5 / paper.trimMm[1]) * 1.1 };
}
