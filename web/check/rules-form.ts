// Page rules of steps 10–21: slants, frames, layers, bleeds, junctions, tier
// borders, cuts, reserves, size spread, the biggest panel and reading order.
import { isWideShot } from '../model';
import { edgeDeviation, edges, groupRows, hundredths, vertexMean } from './geometry';
import { gutterSide, junctionTolerance } from '../layout';
import type { PageIssue } from './issues';
import type { Measured } from './measure';
import { readRect } from './rules-composition';
import { isSharedEdge } from './shared-edge';
import { MIN_AREA_RATIO, SLANT_DEG } from './thresholds';

export function tiltNotShared(m: Measured): PageIssue[] {
  const tilts: Array<{ panel: string; tilt: number }> = [];
  m.panels.forEach((p, k) => {
    const others = m.panels.filter((_, o) => o !== k).map((o) => o.poly);
    for (const [a, b] of edges(p.poly)) {
      const tilt = edgeDeviation(a, b, m.trim);
      if (tilt >= SLANT_DEG && !isSharedEdge(a, b, others, m.trim)) {
        tilts.push({ panel: p.label, tilt });
        break;
      }
    }
  });
  return tilts.length > 0 ? [{ code: 'tilt-not-shared', tilts }] : [];
}

export function framelessAlone(m: Measured): PageIssue[] {
  return m.panels
    .filter((p, k) => p.frame === 'none' && !m.runs.nextToRun.has(k))
    .map((p) => ({ code: 'frameless-alone', panel: p.label }));
}

const isExactlyWhole = (r: readonly number[]) =>
  r.length === 4 && r[0] === 0 && r[1] === 0 && r[2] === 1 && r[3] === 1;

export function layerRects(m: Measured): PageIssue[] {
  const out: PageIssue[] = [];
  for (const p of m.panels) {
    const layers = p.layers ?? [];
    if (p.frame === 'none' && layers.some((l) => !isExactlyWhole(readRect(l.rect)))) {
      out.push({ code: 'frameless-with-layers', panel: p.label });
    }
    layers.forEach((l, index) => {
      const r = readRect(l.rect);
      // A non-finite number can never address the panel, so it is invalid too.
      if (r.length !== 4 || !r.every(Number.isFinite) || r[2] <= 0 || r[3] <= 0) {
        out.push({ code: 'layer-rect-invalid', panel: p.label, index, rect: l.rect });
        return;
      }
      const [x, y, w, h] = r;
      if (Math.min(x, y) < -1e-6 || x + w > 1 + 1e-6 || y + h > 1 + 1e-6) {
        out.push({ code: 'layer-out-of-panel', panel: p.label, index, rect: l.rect });
      }
    });
  }
  return out;
}

function insideFrame(m: Measured, x: number, y: number): boolean {
  const { insetX, insetY } = m.paper;
  return insetX < x && x < 1 - insetX && insetY < y && y < 1 - insetY;
}

export function bleedBalloonOutside(m: Measured): PageIssue[] {
  const out: PageIssue[] = [];
  m.panels.forEach((p, k) => {
    if (!m.bleeding[k]) return;
    const b = m.boxes[k];
    const outside = p.balloons?.find(
      ({ at }) => !insideFrame(m, b.x0 + at[0] * (b.x1 - b.x0), b.y0 + at[1] * (b.y1 - b.y0)),
    );
    if (outside) out.push({ code: 'bleed-balloon-outside', panel: p.label, text: outside.text });
  });
  return out;
}

export function bleedToGutter(m: Measured): PageIssue[] {
  const side = gutterSide(m.page, m.direction);
  return m.panels
    .filter((_, k) => m.bleeding[k] && (side === 'left' ? m.boxes[k].x0 < 0 : m.boxes[k].x1 > 1))
    .map((p) => ({ code: 'bleed-to-gutter', panel: p.label, side }));
}

export function junctionCrowded(m: Measured): PageIssue[] {
  const tol = junctionTolerance(m.paper);
  const seen = new Set<string>();
  for (const p of m.panels) {
    for (const [vx, vy] of p.poly) {
      const x = hundredths(vx);
      const y = hundredths(vy);
      const key = `${x},${y}`;
      if (seen.has(key)) continue;
      seen.add(key);
      if (!(0.02 < x && x < 0.98 && 0.02 < y && y < 0.98)) continue;
      const corners = m.panels.filter((o) =>
        o.poly.some(([ox, oy]) => Math.abs(ox - x) < tol.x && Math.abs(oy - y) < tol.y),
      ).length;
      if (corners > 3) return [{ code: 'junction-crowded', at: [x, y], corners }];
    }
  }
  return [];
}

/** A mostly horizontal edge, compared in millimetres, that slants. */
export function tierBorderTilted(m: Measured): PageIssue[] {
  const { W, H } = m.trim;
  const tilted = m.panels.some((p) =>
    edges(p.poly).some(
      ([a, b]) =>
        Math.abs((b[0] - a[0]) * W) > Math.abs((b[1] - a[1]) * H) && edgeDeviation(a, b, m.trim) >= SLANT_DEG,
    ),
  );
  return tilted ? [{ code: 'tier-border-tilted' }] : [];
}

/** Vertical cuts of different rows closer than 0.03 across. */
export function alignedCuts(m: Measured): number {
  const cuts = groupRows(m.panels.map((p) => p.poly)).map((row) =>
    row
      .map((b) => b.x0)
      .sort((a, b) => a - b)
      .slice(1),
  );
  let pairs = 0;
  for (let a = 0; a < cuts.length; a++) {
    for (let b = a + 1; b < cuts.length; b++) {
      for (const u of cuts[a]) for (const v of cuts[b]) if (Math.abs(u - v) < 0.03) pairs++;
    }
  }
  return pairs;
}

export function vcutsAligned(m: Measured): PageIssue[] {
  const pairs = alignedCuts(m);
  return pairs > 0 ? [{ code: 'vcuts-aligned', pairs }] : [];
}

export function balloonWithoutReserve(m: Measured): PageIssue[] {
  return m.panels
    .filter((p) => (p.balloons?.length ?? 0) > 0 && (p.reserve?.length ?? 0) === 0)
    .map((p) => ({ code: 'balloon-without-reserve', panel: p.label }));
}

export function areaRatioFlat(m: Measured): PageIssue[] {
  return m.ratio < MIN_AREA_RATIO ? [{ code: 'area-ratio-flat', ratio: m.ratio }] : [];
}

export function biggestIsWide(m: Measured): PageIssue[] {
  let biggest = 0;
  m.sample.forEach((s, k) => {
    if (s > m.sample[biggest]) biggest = k;
  });
  const { label, camera } = m.panels[biggest];
  return camera && isWideShot(camera)
    ? [{ code: 'biggest-is-wide', panel: label, shot: camera.shot, angle: camera.angle }]
    : [];
}

export function readingOrderBack(m: Measured): PageIssue[] {
  const s = m.direction === 'ltr' ? -1 : 1;
  const means = m.panels.map((p) => vertexMean(p.poly));
  const out: PageIssue[] = [];
  for (let i = 0; i + 1 < means.length; i++) {
    const [cx, cy] = means[i];
    const [nx, ny] = means[i + 1];
    if (s * (nx - cx) > 0.08 && ny < cy - 0.04) {
      out.push({ code: 'reading-order-back', from: m.panels[i].label, to: m.panels[i + 1].label });
    }
  }
  return out;
}
