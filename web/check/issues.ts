// Issues: a code and the values its message needs. They carry no page and no
// text; the page report holds the page and messages are made when shown.
import type { Angle, Shot } from '../model';

type PanelIssue<C extends string, F = unknown> = { readonly code: C; readonly panel: string } & F;

export type Severity = 'gone' | 'mostly' | 'partly';
export type Side = 'left' | 'right';

export type PageIssue =
  | { readonly code: 'single-panel' }
  | { readonly code: 'panels-too-few'; readonly panels: number }
  | { readonly code: 'panels-too-many'; readonly panels: number }
  | { readonly code: 'fullwidth-run'; readonly run: number }
  | { readonly code: 'stacking-order'; readonly lower: string; readonly upper: string }
  | { readonly code: 'coverage-low'; readonly coverage: number }
  | { readonly code: 'coverage-high'; readonly coverage: number }
  | PanelIssue<'panel-absent'>
  | PanelIssue<'panel-covered', { readonly hidden: number; readonly severity: Severity }>
  | { readonly code: 'covered-panels-many'; readonly covered: number }
  | PanelIssue<'panel-too-short', { readonly heightMm: number }>
  | PanelIssue<'panel-too-short-for-balloon', { readonly heightMm: number }>
  | PanelIssue<
      'shot-too-narrow',
      { readonly widthMm: number; readonly needMm: number; readonly shot: Shot; readonly angle: Angle }
    >
  | { readonly code: 'deform-too-many'; readonly deform: number }
  | { readonly code: 'tilt-not-shared'; readonly tilts: ReadonlyArray<{ readonly panel: string; readonly tilt: number }> }
  | PanelIssue<'frameless-alone'>
  | PanelIssue<'frameless-with-layers'>
  | PanelIssue<'layer-rect-invalid', { readonly index: number; readonly rect: readonly number[] }>
  | PanelIssue<'layer-out-of-panel', { readonly index: number; readonly rect: readonly number[] }>
  | PanelIssue<'bleed-balloon-outside', { readonly text: string }>
  | PanelIssue<'bleed-to-gutter', { readonly side: Side }>
  | { readonly code: 'junction-crowded'; readonly at: readonly [number, number]; readonly corners: number }
  | { readonly code: 'tier-border-tilted' }
  | { readonly code: 'vcuts-aligned'; readonly pairs: number }
  | PanelIssue<'balloon-without-reserve'>
  | { readonly code: 'area-ratio-flat'; readonly ratio: number }
  | PanelIssue<'biggest-is-wide', { readonly shot: Shot; readonly angle: Angle }>
  | { readonly code: 'reading-order-back'; readonly from: string; readonly to: string };

export type WorkIssue =
  | { readonly code: 'template-last-panel'; readonly pages: number; readonly total: number }
  | { readonly code: 'same-tier-shape'; readonly shape: readonly number[] }
  | { readonly code: 'no-deform-at-all' }
  | { readonly code: 'no-bleed-at-all' }
  | { readonly code: 'area-ratio-flat-doc'; readonly median: number };

export type Issue = PageIssue | WorkIssue;
export type IssueCode = Issue['code'];

/** The panel labels an issue names, for its key, its decision and the renderer's counts. */
export function issuePanels(issue: Issue): string[] {
  switch (issue.code) {
    case 'stacking-order':
      return [issue.lower, issue.upper];
    case 'reading-order-back':
      return [issue.from, issue.to];
    case 'tilt-not-shared':
      return issue.tilts.map((t) => t.panel);
    default:
      return 'panel' in issue ? [issue.panel] : [];
  }
}
