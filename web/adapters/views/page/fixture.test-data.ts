// Small pages for the renderer's tests.
import type { Page, Panel, Point } from '../../../model';

export function rect(x0: number, y0: number, x1: number, y1: number): Point[] {
  return [
    [x1, y0],
    [x0, y0],
    [x0, y1],
    [x1, y1],
  ];
}

export function panel(n: number, extra: Partial<Panel> = {}): Panel {
  return {
    id: `id-${n}`,
    label: `p1-${n}`,
    camera: { shot: 'bust', angle: 'low-angle' },
    weight: 2,
    poly: rect(0.1, 0.1, 0.5, 0.5),
    ...extra,
  };
}

export function page(no: number, panels: readonly Panel[], note = ''): Page {
  return {
    page: no,
    note,
    panels,
    metrics: { panels: panels.length, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 0, cov: 0 },
  };
}
