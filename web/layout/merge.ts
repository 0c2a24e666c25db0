// Lays out every page of a tier plan and joins it to the work by panel label.
import { paper as paperOf, type Balloon, type Page, type Paper, type Panel, type Point, type Sfx, type Work } from '../model';
import { LayoutMismatchError } from './errors';
import { layoutPage } from './tiers';
import type { LayoutEntry, TierPlan } from './types';

function withAnchors<L extends Balloon | Sfx>(
  letters: readonly L[],
  anchors: readonly Point[],
  missing: string,
): L[] {
  return letters.map((letter, r) => {
    if (r >= anchors.length) throw new LayoutMismatchError(missing);
    return { ...letter, at: anchors[r] };
  });
}

function mergePanel(panel: Panel, entry: LayoutEntry): Panel {
  const merged: { -readonly [K in keyof Panel]: Panel[K] } = { ...panel, poly: entry.poly };
  if (panel.balloons) {
    merged.balloons = withAnchors(panel.balloons, entry.balloons, `${panel.label}: 分割木にセリフの位置が足りない`);
  }
  if (panel.sfx) {
    merged.sfx = withAnchors(panel.sfx, entry.sfx, `${panel.label}: 分割木に書き文字の位置が足りない`);
  }
  return merged;
}

function mergePage(page: Page, entries: readonly LayoutEntry[]): Page {
  if (entries.length !== page.panels.length) {
    throw new LayoutMismatchError(`P.${page.page}: 分割木は${entries.length}コマ、ネームは${page.panels.length}コマ`);
  }
  // Label check and merge panel by panel, so the first fault in order is the one reported.
  const panels = page.panels.map((panel, k) => {
    const entry = entries[k];
    if (entry.label !== panel.label) {
      throw new LayoutMismatchError(`P.${page.page} の${k + 1}コマ目: 分割木は ${entry.label}、ネームは ${panel.label}`);
    }
    return mergePanel(panel, entry);
  });
  return { ...page, panels };
}

/** The work laid out from its tier plan; the work passed in is left as it was. */
export function mergeLayout(work: Work, plan: TierPlan, paper: Paper = paperOf(work.meta.pageSize)): Work {
  if (plan.pages.length !== work.pages.length) {
    throw new LayoutMismatchError(`分割木は${plan.pages.length}ページ、ネームは${work.pages.length}ページ`);
  }
  const pages = work.pages.map((page, k) => mergePage(page, layoutPage(plan.pages[k], plan.direction, paper)));
  return { ...work, pages };
}
