// The header's split badge: the author's share of the record.
import { humanPercent, humanShareText, type RatioRecord } from '../../../events';
import type { Language, Work } from '../../../model';

export interface SplitBadge {
  /** The author's part of the bar, in per cent. */
  readonly percent: number;
  /** The AI's part; an empty record has none, so the bar shows a bare track. */
  readonly ai: number;
  readonly text: string;
}

export function splitBadge(overall: RatioRecord, lang: Language): SplitBadge {
  const percent = humanPercent(overall);
  return { percent, ai: overall.total === 0 ? 0 : 100 - percent, text: humanShareText(overall, lang) };
}

export function panelCount(work: Pick<Work, 'pages'>): number {
  return work.pages.reduce((sum, page) => sum + page.panels.length, 0);
}
