// What the lettering pane lists and the edits its controls make.
import { applyLetterEdit, findLetter, type LetterDraft, type LetterEdit, type LetterRef } from '../lettering';
import { BALLOON_TYPES, TAILS, type BalloonType, type Language, type Page, type Tail, type Work } from '../model';

export interface PageLetter {
  readonly ref: LetterRef;
  readonly text: string;
  readonly sfx: boolean;
}

/** Each panel's balloons, then its sound effects, in page order. */
export function pageLetters(page: Page): PageLetter[] {
  return page.panels.flatMap((panel) => [
    ...(panel.balloons ?? []).map((b, index) => ({
      ref: { pageNo: page.page, label: panel.label, kind: 'balloon', index },
      text: b.text,
      sfx: false,
    })),
    ...(panel.sfx ?? []).map((s, index) => ({
      ref: { pageNo: page.page, label: panel.label, kind: 'sfx', index },
      text: s.text,
      sfx: true,
    })),
  ]);
}

export const oneLine = (text: string) => text.replace(/\r?\n/g, ' ');

export type { LetterDraft };

/** The pages as they show while a text is typed: the draft in place of the stored text. */
export function pagesWithDraft(work: Work, draft: LetterDraft | null): readonly Page[] {
  const letter = draft && findLetter(work, draft.ref);
  if (!draft || !letter || letter.text === draft.text) return work.pages;
  return applyLetterEdit(work, draft.ref, { kind: 'text', text: draft.text }).pages;
}

export interface Chip {
  readonly label: string;
  readonly on: boolean;
  readonly edit: LetterEdit;
}

// A press always edits, also on the chip already set: the author's press is the decision.
export function typeChips(current: BalloonType | undefined, lang: Language): Chip[] {
  return BALLOON_TYPES.map((t) => ({ label: t[lang], on: t.value === current, edit: { kind: 'type', type: t.value } }));
}

export function tailChips(current: Tail | null, noTail: string, lang: Language): Chip[] {
  return [
    { label: noTail, on: current === null, edit: { kind: 'tail', tail: null } },
    ...TAILS.map((t): Chip => ({ label: t[lang], on: t.value === current, edit: { kind: 'tail', tail: t.value } })),
  ];
}
