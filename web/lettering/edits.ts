// Letter edits: each returns a new work that shares every page and panel it
// did not touch; the work passed in never changes.
import type { Balloon, BalloonType, Page, Panel, Point, Sfx, Tail, Work } from '../model';

/** Names one balloon (`kind` "balloon") or sound-effect letter (any other kind). */
export interface LetterRef {
  readonly pageNo: number;
  readonly label: string;
  readonly kind: string;
  readonly index: number;
}

/** Whether two references name the same letter; a missing one names none. */
export function sameLetter(a: LetterRef | null | undefined, b: LetterRef | null | undefined): boolean {
  return !!a && !!b && a.pageNo === b.pageNo && a.label === b.label && a.kind === b.kind && a.index === b.index;
}

/** The text being typed for one letter, before it is recorded. */
export interface LetterDraft {
  readonly ref: LetterRef;
  readonly text: string;
}

export type LetterEdit =
  | { readonly kind: 'place'; readonly at: Point }
  | { readonly kind: 'text'; readonly text: string }
  | { readonly kind: 'type'; readonly type: BalloonType }
  | { readonly kind: 'tail'; readonly tail: Tail | null };

export class LetterNotFoundError extends Error {
  override readonly name = 'LetterNotFoundError';
  readonly ref: LetterRef;
  constructor(ref: LetterRef) {
    super(`写植が見つかりません: P.${ref.pageNo} / ${ref.label} / ${ref.kind}[${ref.index}]`);
    this.ref = ref;
  }
}

export class LetterEditError extends Error {
  override readonly name = 'LetterEditError';
  constructor(editKind: string) {
    super(`書き文字に ${editKind} は無い`);
  }
}

const isBalloonRef = (ref: LetterRef): boolean => ref.kind === 'balloon';

function lettersOf(panel: Panel, ref: LetterRef): readonly (Balloon | Sfx)[] {
  return (isBalloonRef(ref) ? panel.balloons : panel.sfx) ?? [];
}

// Only own integer positions count: "index 1.5" or a negative one finds nothing.
function letterAt<T>(list: readonly T[], index: number): T | null {
  return Number.isInteger(index) && index >= 0 && index < list.length ? list[index] : null;
}

/** The letter a reference names, or null when any step finds nothing. */
export function findLetter(work: Work, ref: LetterRef): Balloon | Sfx | null {
  const page = work.pages.find((p) => p.page === ref.pageNo);
  const panel = page?.panels.find((p) => p.label === ref.label);
  return panel ? letterAt(lettersOf(panel, ref), ref.index) : null;
}

function editBalloon(balloon: Balloon, edit: LetterEdit): Balloon {
  switch (edit.kind) {
    case 'place':
      return { ...balloon, at: edit.at };
    case 'text':
      return { ...balloon, text: edit.text };
    case 'type':
      return { ...balloon, type: edit.type };
    case 'tail':
      return { ...balloon, tail: edit.tail };
  }
}

function editSfx(sfx: Sfx, edit: LetterEdit): Sfx {
  switch (edit.kind) {
    case 'place':
      return { ...sfx, at: edit.at };
    case 'text':
      return { ...sfx, text: edit.text };
    default:
      throw new LetterEditError(edit.kind);
  }
}

function editPanel(panel: Panel, ref: LetterRef, edit: LetterEdit): Panel {
  const list = lettersOf(panel, ref);
  const letter = letterAt(list, ref.index);
  if (letter === null) throw new LetterNotFoundError(ref);
  const copy = [...list];
  if (isBalloonRef(ref)) {
    copy[ref.index] = editBalloon(letter as Balloon, edit);
    return { ...panel, balloons: copy as Balloon[] };
  }
  copy[ref.index] = editSfx(letter as Sfx, edit);
  return { ...panel, sfx: copy as Sfx[] };
}

/** Applies one edit; throws LetterNotFoundError or LetterEditError. */
export function applyLetterEdit(work: Work, ref: LetterRef, edit: LetterEdit): Work {
  let matched = false;
  const pages = work.pages.map((page): Page => {
    if (page.page !== ref.pageNo) return page;
    let touched = false;
    const panels = page.panels.map((panel) => {
      if (panel.label !== ref.label) return panel;
      matched = touched = true;
      return editPanel(panel, ref, edit);
    });
    return touched ? { ...page, panels } : page;
  });
  if (!matched) throw new LetterNotFoundError(ref);
  return { ...work, pages };
}
