// The press sheet in screen pixels and the text of the print style that sizes the paper.
import type { Language, PressSheet } from '../model';
import type { Runtime } from '../studio';
import { uiFormat } from '../text';

/** CSS pixels per millimetre. */
export const PX_PER_MM = 96 / 25.4;
export const PRINT_STYLE_ID = 'morv-print-css';

export interface PressPixels {
  readonly pw: number;
  readonly ph: number;
  readonly bleedPx: number;
}

/** The page at its trim size, not rounded, and the bleed around it. */
export function pressPixels(sheet: PressSheet): PressPixels {
  const pw = sheet.trimMm[0] * PX_PER_MM;
  return { pw, ph: sheet.trimMm[1] * PX_PER_MM, bleedPx: sheet.bleedMm * (pw / sheet.trimMm[0]) };
}

// Shortest decimal that reads back as the same number.
const mm = (v: number) => `${String(v)}mm`;
const times = (pair: readonly [number, number]) => `${String(pair[0])}×${String(pair[1])}`;

/** One print block: the paper size, the sheet box and the page at its trim. */
export function printCss(sheet: PressSheet): string {
  const [sw, sh] = sheet.sheetMm;
  const [tw, th] = sheet.trimMm;
  return [
    '@media print {',
    `  @page { size: ${mm(sw)} ${mm(sh)}; margin: 0; }`,
    `  .pagewrap { width: ${mm(sw)}; height: ${mm(sh)}; padding: ${mm(sheet.bleedMm)}; box-sizing: border-box; overflow: hidden; }`,
    `  .page { width: ${mm(tw)}; height: ${mm(th)}; aspect-ratio: auto; overflow: ${sheet.bleedMm > 0 ? 'visible' : 'hidden'}; }`,
    '}',
  ].join('\n');
}

export function pressSizeLine(sheet: PressSheet, pages: number, lang: Language): string {
  return uiFormat(
    'pressSizeLine',
    { trim: times(sheet.trimMm), bleed: String(sheet.bleedMm), sheet: times(sheet.sheetMm), pages },
    lang,
  );
}

/** How to save the PDF: the desktop window's dialog already has the paper set, a browser's does not. */
export function pressHowTo(sheet: PressSheet, lang: Language, runtime: Runtime): string {
  return uiFormat(runtime === 'desktop' ? 'pressHowToDesktop' : 'pressHowTo', { sheet: times(sheet.sheetMm) }, lang);
}
