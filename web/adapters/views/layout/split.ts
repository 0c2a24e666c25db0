// The header's split badge: the author's share of the record.
import { humanPercent, humanShareText, splitStats, type Event } from '../../../events';
import type { Language, Work } from '../../../model';

export interface SplitBadge {
  readonly percent: number;
  readonly text: string;
}

export function splitBadge(events: readonly Event[], lang: Language): SplitBadge {
  const { overall } = splitStats(events);
  return { percent: humanPercent(overall), text: humanShareText(overall, lang) };
}

export function panelCount(work: Pick<Work, 'pages'>): number {
  return work.pages.reduce((sum, page) => sum + page.panels.length, 0);
}
