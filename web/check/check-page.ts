// The page check: measure one laid-out page and hold it against the rules.
import { deformedCount } from './geometry';
import type { PageIssue } from './issues';
import { measurePage, type Measured } from './measure';
import {
  coverage,
  coveredMany,
  deformCount,
  fullWidthRun,
  panelCount,
  panelCover,
  panelHeight,
  shotWidth,
  stackingOrder,
} from './rules-composition';
import {
  areaRatioFlat,
  balloonWithoutReserve,
  biggestIsWide,
  bleedBalloonOutside,
  bleedToGutter,
  framelessAlone,
  junctionCrowded,
  layerRects,
  readingOrderBack,
  tierBorderTilted,
  tiltNotShared,
  vcutsAligned,
} from './rules-form';
import {
  DEFAULT_SHOT_WIDTHS,
  type CheckPage,
  type CheckPaper,
  type PageMetricsReport,
  type PageReport,
  type ShotWidths,
} from './types';

type Rule = (m: Measured, sofar: readonly PageIssue[]) => PageIssue[];

/** In this order; the report lists issues in the order the rules give them. */
const RULES: readonly Rule[] = [
  panelCount,
  fullWidthRun,
  stackingOrder,
  coverage,
  panelCover,
  coveredMany,
  panelHeight,
  shotWidth,
  deformCount,
  tiltNotShared,
  framelessAlone,
  layerRects,
  bleedBalloonOutside,
  bleedToGutter,
  junctionCrowded,
  tierBorderTilted,
  vcutsAligned,
  balloonWithoutReserve,
  areaRatioFlat,
  biggestIsWide,
  readingOrderBack,
];

export function metricsOf(m: Measured): PageMetricsReport {
  if (m.panels.length === 0) {
    return { panels: 0, tilted: 0, bleed: 0, ratio: 0, cov: 0, fullrun: 0, deform: 0, layers: 0, runs: [] };
  }
  let tilted = 0;
  for (const devs of m.deviations) for (const d of devs) if (d >= 12 && d <= 40) tilted++;
  return {
    panels: m.panels.length,
    tilted,
    bleed: m.bleeding.filter(Boolean).length,
    ratio: m.ratio,
    cov: m.coverage,
    fullrun: m.fullrun,
    deform: deformedCount(m.deviations),
    layers: m.panels.reduce((sum, p) => sum + (p.layers?.length ?? 0), 0),
    runs: m.runs.runs.map(([first, last]) => last - first + 1),
  };
}

function measureAndRule(page: CheckPage, direction: string, paper: CheckPaper, shots: ShotWidths): PageReport {
  const m = measurePage(page, direction, paper, shots);
  const issues: PageIssue[] = [];
  if (m.panels.length > 0) for (const rule of RULES) issues.push(...rule(m, issues));
  return { page: page.page, issues, metrics: metricsOf(m) };
}

interface Cached {
  readonly direction: string;
  readonly paper: CheckPaper;
  readonly shots: ShotWidths;
  readonly report: PageReport;
}

// Works are immutable and share unchanged pages, so a page object's report
// stays valid for as long as the other inputs match.
const cache = new WeakMap<CheckPage, Cached>();

const samePaper = (a: CheckPaper, b: CheckPaper) =>
  a === b ||
  (a.trimMm[0] === b.trimMm[0] && a.trimMm[1] === b.trimMm[1] && a.insetX === b.insetX && a.insetY === b.insetY);

export function checkPage(
  page: CheckPage,
  direction: string,
  paper: CheckPaper,
  shots: ShotWidths = DEFAULT_SHOT_WIDTHS,
): PageReport {
  const hit = cache.get(page);
  if (hit && hit.direction === direction && hit.shots === shots && samePaper(hit.paper, paper)) return hit.report;
  const report = measureAndRule(page, direction, paper, shots);
  cache.set(page, { direction, paper, shots, report });
  return report;
}

/** The uncached check, for measuring the work it does. */
export const checkPageFresh = measureAndRule;
