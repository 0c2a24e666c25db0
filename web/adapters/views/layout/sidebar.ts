// The sidebar's width and its keyboard toggle; both live only in the layout.
import { matchesShortcut, type KeyLike } from '../kit';

export const SIDEBAR_DEFAULT = 232;
export const SIDEBAR_MIN = 200;
export const SIDEBAR_MAX = 420;

/** A requested width in whole pixels within the sidebar's range. */
export function clampSidebarWidth(x: number): number {
  if (Number.isNaN(x)) return SIDEBAR_DEFAULT;
  return Math.min(SIDEBAR_MAX, Math.max(SIDEBAR_MIN, Math.round(x)));
}

/** ⌘B or Ctrl+B, without Shift or Alt. */
export function togglesSidebar(event: KeyLike): boolean {
  return matchesShortcut(event, 'b');
}
