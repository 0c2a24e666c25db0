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
