// The words drawn inside a panel, which thin out as the panel narrows.
import { issuePanels, type PageIssue } from '../../../check';
import { cameraLabel, shotLabel, type Character, type Language, type Panel } from '../../../model';
import { uiText, type ViewKind } from '../../../text';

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

/** The wrapper's tooltip: label, "・" and the full camera label. */
export function panelTitle(panel: Pick<Panel, 'label' | 'camera'>, lang: Language): string {
  return `${panel.label}・${cameraLabel(panel.camera, lang)}`;
}
