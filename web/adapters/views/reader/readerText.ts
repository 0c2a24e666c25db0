// The reader's keys and the words of its contents list and footer.
import { spreadCount, spreadLabel } from '../../../layout';
import type { Language, Page } from '../../../model';
import { inLang, STAGES, uiFormat, type Stage } from '../../../text';

export type ReaderKeyAction = { readonly kind: 'close' } | { readonly kind: 'step'; readonly n: number };

/**
 * Escape closes; the arrows turn pages as a right-bound book does, whatever
 * the work's binding: the right arrow goes back, the left arrow forward.
 */
export function readerKeyAction(key: string): ReaderKeyAction | null {
  if (key === 'Escape') return { kind: 'close' };
  if (key === 'ArrowRight') return { kind: 'step', n: -1 };
  if (key === 'ArrowLeft') return { kind: 'step', n: 1 };
  return null;
}

export const TOC_NOTE_LENGTH = 16;

/** "P.<n>", an ideographic space and the first 16 characters of the note. */
export function tocEntry(page: Pick<Page, 'page' | 'note'>): string {
  // Whole characters, so a note never ends in half a surrogate pair.
  return `P.${page.page}\u3000${Array.from(page.note).slice(0, TOC_NOTE_LENGTH).join('')}`;
}

export function stageOption(stage: Stage, lang: Language): string {
  return `${STAGES.indexOf(stage) + 1}. ${inLang(stage.name, lang)}`;
}

// Japanese runs the count into the counter; English needs a break between the two numbers.
const COUNT_TO_COUNTER: Readonly<Record<Language, string>> = { ja: '', en: ' · ' };

export function footerLabel(
  pages: readonly Page[],
  spread: number,
  twoPage: boolean,
  direction: string,
  lang: Language,
): string {
  // Two pages at a time the footer counts spreads, and English says so.
  const now = { now: spread + 1, all: spreadCount(pages, twoPage) };
  const counter = uiFormat(twoPage ? 'spreadCounter' : 'pageCounter', now, lang);
  return `${spreadLabel(pages, spread, twoPage, direction)} / ${pages.length}${COUNT_TO_COUNTER[lang]}${counter}`;
}

/** The spread's height limit inside a stage area of the given content height. */
export function readerMaxHeight(contentHeight: number): number {
  return Math.max(120, contentHeight - 52);
}
