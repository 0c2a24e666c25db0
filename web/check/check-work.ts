// The whole-work check: every page's report plus five rules no single page shows.
import { paper as paperOf, type PageSize } from '../model';
import { bleeds, groupRows, isFullWidth, polygonArea } from './geometry';
import { checkPage } from './check-page';
import type { WorkIssue } from './issues';
import { DEFAULT_SHOT_WIDTHS, type CheckPage, type CheckPaper, type PageReport, type ShotWidths } from './types';

export interface CheckWork {
  readonly meta: { readonly direction: string; readonly pageSize: PageSize };
  readonly pages: readonly CheckPage[];
}

export interface CheckReport {
  readonly pages: readonly PageReport[];
  readonly document: readonly WorkIssue[];
  readonly total: number;
}

export interface PageShape {
  /** The last listed panel bleeds, is full-width and is (one of) the largest. */
  readonly templateEnding: boolean;
  readonly tierShape: readonly number[];
}

// Void panels and insets count here, unlike in the page rules.
export function shapeOf(page: CheckPage): PageShape {
  const polys = page.panels.map((p) => p.poly);
  const last = polys[polys.length - 1];
  const areas = polys.map(polygonArea);
  const templateEnding =
    last !== undefined && bleeds(last) && isFullWidth(last) && areas[areas.length - 1] === Math.max(...areas);
  return { templateEnding, tierShape: groupRows(polys).map((row) => row.length) };
}

const shapes = new WeakMap<CheckPage, PageShape>();

function cachedShape(page: CheckPage): PageShape {
  let shape = shapes.get(page);
  if (!shape) {
    shape = shapeOf(page);
    shapes.set(page, shape);
  }
  return shape;
}

/** The median at trunc(count / 2) of the non-zero page ratios, when there are 3 or more. */
function medianRatio(reports: readonly PageReport[]): number | null {
  const ratios = reports
    .map((r) => r.metrics.ratio)
    .filter((r) => r !== 0)
    .sort((a, b) => a - b);
  return ratios.length >= 3 ? ratios[Math.trunc(ratios.length / 2)] : null;
}

/** The five whole-work rules, each giving at most one issue, in order. */
export function documentIssues(pages: readonly PageReport[], shapes: readonly PageShape[]): WorkIssue[] {
  const N = shapes.length;
  const sum = (f: (r: PageReport) => number) => pages.reduce((s, r) => s + f(r), 0);
  const found: WorkIssue[] = [];
  const endings = shapes.filter((s) => s.templateEnding).length;
  if (N >= 3 && endings >= N - 1) found.push({ code: 'template-last-panel', pages: endings, total: N });
  const texts = shapes.map((s) => s.tierShape.join(','));
  if (N >= 3 && texts.every((t) => t === texts[N - 1])) {
    found.push({ code: 'same-tier-shape', shape: shapes[N - 1].tierShape });
  }
  if (sum((r) => r.metrics.deform) === 0) found.push({ code: 'no-deform-at-all' });
  if (sum((r) => r.metrics.bleed) === 0) found.push({ code: 'no-bleed-at-all' });
  const median = medianRatio(pages);
  if (median !== null && median < 1.45) found.push({ code: 'area-ratio-flat-doc', median });
  return found;
}

export function checkWork(
  work: CheckWork,
  paper: CheckPaper = paperOf(work.meta.pageSize),
  shots: ShotWidths = DEFAULT_SHOT_WIDTHS,
): CheckReport {
  const pages = work.pages.map((page) => checkPage(page, work.meta.direction, paper, shots));
  const workIssues = documentIssues(pages, work.pages.map(cachedShape));
  const pageIssues = pages.reduce((s, r) => s + r.issues.length, 0);
  return { pages, document: workIssues, total: pageIssues + workIssues.length };
}
