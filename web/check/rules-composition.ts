// Page rules of steps 1–9: counts, stacking, coverage, cover and size.
import type { Camera } from '../model';
import { deformedCount } from './geometry';
import type { PageIssue, Severity } from './issues';
import type { Measured } from './measure';
import type { CheckPanel } from './types';
import {
  MAX_COVERAGE,
  MAX_DEFORM_PER_PAGE,
  MAX_RUN_FULLWIDTH,
  MIN_COVERAGE,
  PANELS_MAX,
  PANELS_MIN,
} from './thresholds';

const WHOLE = 1 - 1e-6;
const NONE = 1e-6;

export function panelCount(m: Measured): PageIssue[] {
  const n = m.panels.length;
  if (n === 1) return [{ code: 'single-panel' }];
  if (n < PANELS_MIN) return [{ code: 'panels-too-few', panels: n }];
  if (n > PANELS_MAX) return [{ code: 'panels-too-many', panels: n }];
  return [];
}

export function fullWidthRun(m: Measured): PageIssue[] {
  return m.fullrun > MAX_RUN_FULLWIDTH ? [{ code: 'fullwidth-run', run: m.fullrun }] : [];
}

/** A later panel painted above an earlier one that it overlaps. */
export function stackingOrder(m: Measured): PageIssue[] {
  const out: PageIssue[] = [];
  const n = m.panels.length;
  for (let i = 0; i < n; i++) {
    for (let j = i + 1; j < n; j++) {
      if (m.rank[j] <= m.rank[i]) continue;
      const a = m.boxes[i];
      const b = m.boxes[j];
      const overlapX = Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0);
      const overlapY = Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0);
      if (overlapX > 0.02 && overlapY > 0.02) {
        out.push({ code: 'stacking-order', lower: m.panels[i].label, upper: m.panels[j].label });
      }
    }
  }
  return out;
}

export function coverage(m: Measured): PageIssue[] {
  if (m.coverage < MIN_COVERAGE) return [{ code: 'coverage-low', coverage: m.coverage }];
  if (m.coverage > MAX_COVERAGE) return [{ code: 'coverage-high', coverage: m.coverage }];
  return [];
}

function severityOf(share: number): Severity {
  if (share < 0.5) return 'gone';
  if (share < 0.75) return 'mostly';
  return 'partly';
}

export function panelCover(m: Measured): PageIssue[] {
  const out: PageIssue[] = [];
  m.panels.forEach((p, k) => {
    if (m.sample[k] === 0) {
      out.push({ code: 'panel-absent', panel: p.label });
      return;
    }
    const share = m.visible[k] / m.sample[k];
    if (share < 0.9) out.push({ code: 'panel-covered', panel: p.label, hidden: 1 - share, severity: severityOf(share) });
  });
  return out;
}

export function coveredMany(m: Measured, sofar: readonly PageIssue[]): PageIssue[] {
  const covered = sofar.filter((i) => i.code === 'panel-covered').length;
  return covered > 2 ? [{ code: 'covered-panels-many', covered }] : [];
}

export function panelHeight(m: Measured): PageIssue[] {
  const out: PageIssue[] = [];
  m.panels.forEach((p, k) => {
    if (m.runs.inRun.has(k)) return;
    const heightMm = m.heightMm[k];
    if (heightMm < 20) out.push({ code: 'panel-too-short', panel: p.label, heightMm });
    else if ((p.balloons?.length ?? 0) > 0 && heightMm < 42) {
      out.push({ code: 'panel-too-short-for-balloon', panel: p.label, heightMm });
    }
  });
  return out;
}

/** An empty rect stands for the whole panel. */
export function readRect(rect: readonly number[]): readonly number[] {
  return rect.length === 0 ? [0, 0, 1, 1] : rect;
}

function coversPanel(rect: readonly number[]): boolean {
  const r = readRect(rect);
  return r.length === 4 && r[0] <= NONE && r[1] <= NONE && r[2] >= WHOLE && r[3] >= WHOLE;
}

/** The first full-panel layer decides, even without a camera of its own. */
export function widthRuleCamera(panel: CheckPanel): Camera | undefined {
  const base = panel.layers?.find((l) => coversPanel(l.rect));
  return base ? base.camera ?? panel.camera : panel.camera;
}

export function shotWidth(m: Measured): PageIssue[] {
  const out: PageIssue[] = [];
  m.panels.forEach((p, k) => {
    if (m.runs.inRun.has(k)) return;
    const camera = widthRuleCamera(p);
    const needMm = camera ? m.shots[camera.shot] : undefined;
    if (camera && needMm !== undefined && m.widthMm[k] < needMm) {
      out.push({
        code: 'shot-too-narrow',
        panel: p.label,
        widthMm: m.widthMm[k],
        needMm,
        shot: camera.shot,
        angle: camera.angle,
      });
    }
  });
  return out;
}

export function deformCount(m: Measured): PageIssue[] {
  const deform = deformedCount(m.deviations);
  return deform > MAX_DEFORM_PER_PAGE ? [{ code: 'deform-too-many', deform }] : [];
}
