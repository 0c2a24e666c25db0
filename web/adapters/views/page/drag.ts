// The arithmetic of dragging a letter: pointer to page, page to panel anchor.
import { round4, type Box } from '../../../layout';
import type { Point } from '../../../model';

export interface ClientRectLike {
  readonly left: number;
  readonly top: number;
}

/** A client point in page fractions, divided by the page's layout size (not its drawn size). */
export function clientToPage(clientX: number, clientY: number, rect: ClientRectLike, pw: number, ph: number): Point {
  return [(clientX - rect.left) / pw, (clientY - rect.top) / ph];
}

/**
 * The point that keeps a letter centred on it inside the page, the letter
 * reaching `half` (page fractions) each way from its centre; a letter larger
 * than the page is centred on it.
 */
export function keepOnPage(point: Point, half: Point): Point {
  const clamp = (v: number, h: number) => (h >= 0.5 ? 0.5 : Math.min(Math.max(v, h), 1 - h));
  return [clamp(point[0], half[0]), clamp(point[1], half[1])];
}

/** A page point as a panel anchor, 4 decimals, not clamped to the panel. */
export function pageToAnchor(point: Point, panelBox: Box): Point {
  const fx = panelBox.w === 0 ? 0 : (point[0] - panelBox.x) / panelBox.w;
  const fy = panelBox.h === 0 ? 0 : (point[1] - panelBox.y) / panelBox.h;
  return [round4(fx), round4(fy)];
}

/** The anchor to record when a press ends; null when the press never moved. */
export function dropAnchor(moved: boolean, point: Point, panelBox: Box): Point | null {
  return moved ? pageToAnchor(point, panelBox) : null;
}
