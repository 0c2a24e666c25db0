import type { Language } from '../model';
import { uiFormat, uiText } from '../text';
import { humanPercent, type RatioRecord } from './split';

/** The header's split line: "人 15%（200件）", or "記録なし" for an empty record. */
export function humanShareText(overall: Pick<RatioRecord, 'user' | 'total'>, lang: Language): string {
  if (overall.total === 0) return uiText('noRecordYet', lang);
  return uiFormat('humanShareOf', { percent: humanPercent(overall), total: overall.total }, lang);
}
