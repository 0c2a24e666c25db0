// The reason field of an issue row: open or closed, and a draft that
// survives closing so the next opening shows it again.
import { isSendOnEnter, type KeyLike } from '../kit';

export interface ReasonField {
  readonly open: boolean;
  readonly draft: string;
}

export type ReasonStep = { readonly kind: 'open' } | { readonly kind: 'close' } | { readonly kind: 'type'; readonly text: string };

export const CLOSED_REASON: ReasonField = { open: false, draft: '' };

export function reasonStep(field: ReasonField, step: ReasonStep): ReasonField {
  switch (step.kind) {
    case 'open':
      return { ...field, open: true };
    case 'close':
      return { ...field, open: false };
    case 'type':
      return { ...field, draft: step.text };
  }
}

/** A reason of only white space allows nothing. */
export function canRecord(draft: string): boolean {
  return draft.trim() !== '';
}

/** What a key in the field does: record the reason, close the field, or nothing. */
export function reasonKey(event: KeyLike, draft: string): 'record' | 'close' | null {
  if (isSendOnEnter(event)) return canRecord(draft) ? 'record' : null;
  if (event.key === 'Escape') return 'close';
  return null;
}
