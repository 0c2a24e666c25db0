// Key tests shared by the views: input-method composition, Enter to send,
// and Command/Control shortcuts.

export interface KeyLike {
  readonly key: string;
  readonly isComposing?: boolean;
  readonly keyCode?: number;
  readonly metaKey?: boolean;
  readonly ctrlKey?: boolean;
  readonly shiftKey?: boolean;
  readonly altKey?: boolean;
}

/** An input method is choosing candidates; its Enter is not ours. */
export function isComposing(event: KeyLike): boolean {
  return event.isComposing === true || event.keyCode === 229;
}

export function isSendOnEnter(event: KeyLike): boolean {
  return event.key === 'Enter' && !isComposing(event);
}

export function matchesShortcut(event: KeyLike, key: string, shift = false): boolean {
  return (
    (event.metaKey === true || event.ctrlKey === true) &&
    (event.shiftKey === true) === shift &&
    event.altKey !== true &&
    event.key.toLowerCase() === key
  );
}

/** The first whole character of the trimmed name, or the fallback for a blank one. */
export function initialOf(text: string, fallback: string): string {
  const [first] = Array.from(text.trim());
  return first ?? fallback;
}

/** What a key's target needs to say whether it is a field the author types in. */
export interface KeyTargetLike {
  readonly tagName?: string;
  readonly type?: string;
  readonly isContentEditable?: boolean;
}

// Inputs that take no typing: their keys are free for the view around them.
const NOT_TYPED = new Set(['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit']);

/** A text field, text area or editable element: keys pressed there belong to the author's typing. */
export function isTextEntry(target: KeyTargetLike | null | undefined): boolean {
  if (!target) return false;
  if (target.isContentEditable === true) return true;
  const tag = (target.tagName ?? '').toLowerCase();
  if (tag === 'textarea') return true;
  return tag === 'input' && !NOT_TYPED.has((target.type ?? 'text').toLowerCase());
}
