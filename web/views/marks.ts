// The words drawn inside a panel, which thin out as the panel narrows.
import { issuePanels, type PageIssue } from '../check';
import type { Box } from '../layout';
import { cameraLabel, shotLabel, type Character, type Language, type Panel } from '../model';
import { uiText, type ViewKind } from '../text';

/** Narrower than this (px) a panel shows no camera, cast or weight text. */
export const MIN_TEXT_WIDTH = 72;
/** From this width (px) the camera text carries the angle too. */
export const FULL_CAMERA_WIDTH = 124;

export function cameraText(panel: Pick<Panel, 'camera'>, widthPx: number, lang: Language): string {
  if (widthPx < MIN_TEXT_WIDTH) return '';
  if (widthPx < FULL_CAMERA_WIDTH) return shotLabel(panel.camera.shot, lang);
  return cameraLabel(panel.camera, lang);
}

export function castText(
  panel: Pick<Panel, 'chars' | 'bg'>,
  characters: readonly Character[],
  widthPx: number,
  lang: Language,
): string {
  if (widthPx < MIN_TEXT_WIDTH) return '';
  const names = (panel.chars ?? []).map((c) => characters.find((ch) => ch.id === c.ref)?.name ?? '').join('・');
  if (names === '' && panel.bg) return uiText('backgroundOnly', lang);
  return names;
}

export interface PanelMarks {
  readonly readNo: number | null;
  /** The `cam` lines, empty ones left out. */
  readonly lines: readonly string[];
}

/** The marks box of one panel; `position` counts from 0 in the page's panel list. */
export function panelMarks(
  panel: Panel,
  position: number,
  view: ViewKind,
  widthPx: number,
  characters: readonly Character[],
  lang: Language,
): PanelMarks {
  if (view === 'frames' || view === 'check') return { readNo: position + 1, lines: [] };
  if (view === 'art') return { readNo: null, lines: [cameraText(panel, widthPx, lang)].filter(Boolean) };
  if (view !== 'tree') return { readNo: null, lines: [] };
  const weight = panel.weight != null && widthPx >= MIN_TEXT_WIDTH ? `${uiText('weight', lang)} ${panel.weight}` : '';
  return {
    readNo: null,
    lines: [cameraText(panel, widthPx, lang), castText(panel, characters, widthPx, lang), weight].filter(Boolean),
  };
}

/** How many of the page's issues name this panel label. */
export function flagCount(issues: readonly PageIssue[] | undefined, label: string): number {
  return (issues ?? []).filter((issue) => issuePanels(issue).includes(label)).length;
}

const FLAG_DOWN = 0.08;
const FLAG_IN = 0.06;
const pct3 = (v: number) => Math.round(v * 100_000) / 1000;

/**
 * The flag badge sits 8 % down and 6 % in from the right of the panel's part
 * that lies on the page, so a bleeding panel's badge is not cut off with the
 * bleed; as percentages of the panel box, which its wrapper fills.
 */
export function flagPlace(box: Box): { readonly top: number; readonly right: number } {
  const top = Math.max(box.y, 0);
  const right = Math.min(box.x + box.w, 1);
  const shownH = Math.max(0, Math.min(box.y + box.h, 1) - top);
  const shownW = Math.max(0, right - Math.max(box.x, 0));
  return {
    top: pct3((top - box.y + FLAG_DOWN * shownH) / box.h),
    right: pct3((box.x + box.w - right + FLAG_IN * shownW) / box.w),
  };
}

/** The wrapper's tooltip: label, "・" and the full camera label. */
export function panelTitle(panel: Pick<Panel, 'label' | 'camera'>, lang: Language): string {
  return `${panel.label}・${cameraLabel(panel.camera, lang)}`;
}
