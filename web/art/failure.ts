// The chat's words for a run that made no image. Everything the agent said is
// kept as plain text; the views never read it as markup.
import type { ArtFailureKind } from '../events';
import type { Language } from '../model';
import { textIn } from '../text';
import { ART_FAILURE_TEXTS } from './failure-texts';

const SAID_LIMIT = 300;
const QUOTA_NOTE_FROM = 95;

// Unicode's own white space: JS's \s and trim() miss the next-line character U+0085.
const WHITE_RUN = /\p{White_Space}+/gu;
const WHITE_ENDS = /^\p{White_Space}+|\p{White_Space}+$/gu;

function tidySaid(said: string): string {
  const flat = said.replace(WHITE_ENDS, '').replace(WHITE_RUN, ' ');
  if (flat.length <= SAID_LIMIT) return flat;
  const cut = flat.slice(0, SAID_LIMIT);
  // never leave half of a surrogate pair at the cut
  return /[\uD800-\uDBFF]$/.test(cut) ? cut.slice(0, -1) : cut;
}

export function artFailureText(
  kind: ArtFailureKind,
  said: string,
  limitPercent: number | null,
  lang: Language,
): string {
  let text = textIn(ART_FAILURE_TEXTS, Object.hasOwn(ART_FAILURE_TEXTS, kind) ? kind : 'died', lang);
  const s = tidySaid(said ?? '');
  if (s !== '') text += (lang === 'ja' ? '\n\n向こうの言い分: ' : '\n\nWhat it said: ') + s;
  // tested before rounding: 94.6 adds nothing
  if (typeof limitPercent === 'number' && Number.isFinite(limitPercent) && limitPercent >= QUOTA_NOTE_FROM) {
    const pct = Math.round(limitPercent);
    text += lang === 'ja' ? `\n\n※ 利用枠がほぼ上限（${pct}%）` : `\n\nNote: the usage quota is nearly full (${pct}%)`;
  }
  return text;
}
