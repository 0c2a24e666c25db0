// A deterministic work of many laid-out pages for the check benchmarks:
// varied tiers, weights, slanted cuts, bleeds and insets on B5.
import { layoutPage, type Cell, type Tier } from '../../web/layout';
import { paper, type Camera } from '../../web/model';
import type { CheckPage, CheckPanel } from '../../web/check';

export const B5 = paper('B5');

function rng(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

const SHOTS: Camera['shot'][] = ['long', 'medium', 'bust', 'face-close-up', 'hands-close-up', 'whole-view'];

function planPage(page: number, next: () => number): Tier[] {
  const tiers: Tier[] = [];
  const count = 2 + Math.floor(next() * 3);
  let label = 1;
  for (let t = 0; t < count; t++) {
    const cells: Cell[] = [];
    const width = 1 + Math.floor(next() * 3);
    for (let c = 0; c < width; c++) {
      cells.push({
        label: `p${page}-${label++}`,
        weight: 1 + Math.floor(next() * 5),
        vcut: next() < 0.2 ? 8 : undefined,
        bleed: next() < 0.15 ? ['top', 'left', 'right'] : undefined,
        balloons: [{ at: [0.3, 0.3] }],
        over: next() < 0.05 ? [{ label: `p${page}-${label++}`, rect: [0.6, 0.05, 0.35, 0.3] }] : undefined,
      });
    }
    tiers.push({ cells, cut: next() < 0.2 ? 4 : undefined });
  }
  return tiers;
}

export function generatedPages(count: number, seed = 7): CheckPage[] {
  const next = rng(seed);
  return Array.from({ length: count }, (_, k) => {
    const page = k + 1;
    const panels: CheckPanel[] = layoutPage({ page, tiers: planPage(page, next) }, 'rtl', B5).map((e) => ({
      label: e.label,
      poly: e.poly,
      isVoid: e.isVoid,
      z: e.z,
      camera: { shot: SHOTS[Math.floor(next() * SHOTS.length)], angle: 'eye-level' },
      balloons: e.balloons.map((at) => ({ text: 'セリフ', at })),
      reserve: ['top'],
    }));
    return { page, panels };
  });
}
