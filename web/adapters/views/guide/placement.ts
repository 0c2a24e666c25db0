// Small decisions of the guide's views, kept apart so they test without a DOM.
import { isSendOnEnter, type KeyLike } from '../kit';

export const MENU_WIDTH = 392;
const MENU_MARGIN = 8;
const MENU_GAP = 6;

export interface MenuPosition {
  readonly top: number;
  readonly left: number;
}

/**
 * Below the switcher, aligned with its left edge, kept inside the window; a
 * window too narrow for the menu still gets the left margin.
 */
export function menuPlacement(anchor: { readonly bottom: number; readonly left: number }, windowWidth: number): MenuPosition {
  const rightmost = windowWidth - MENU_WIDTH - MENU_MARGIN;
  return { top: anchor.bottom + MENU_GAP, left: Math.max(MENU_MARGIN, Math.min(anchor.left, rightmost)) };
}

/** Enter sends unless an input method is composing or Shift asks for a new line. */
export function submitsOnKey(event: KeyLike): boolean {
  return isSendOnEnter(event) && event.shiftKey !== true;
}

export function isBlank(text: string): boolean {
  return text.trim() === '';
}
