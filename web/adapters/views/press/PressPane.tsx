// The press stage: every page on its own sheet with the bleed around it, and
// the export that records the sheets and opens the print dialog.
import { useLayoutEffect, useRef } from 'react';
import { paper, pressSheet } from '../../../model';
import type { StudioActions, StudioState } from '../../../studio';
import { uiText } from '../../../text';
import { InlineText } from '../InlineText';
import { useContentSize } from '../kit';
import { PageView } from '../page';
import { pressHowTo, pressPixels, pressSizeLine, printCss } from '../../../views';
import { installPrintStyle, removePrintStyle } from './printStyle';

export interface PressPaneProps {
  readonly state: StudioState;
  readonly actions: Pick<StudioActions, 'exportPress'>;
  /** Opens the print dialog; the web view's own by default. */
  readonly print?: () => void;
}

/** Records the export, then opens the print dialog even when recording failed. */
export async function exportThenPrint(exportPress: () => Promise<void>, print: () => void): Promise<void> {
  try {
    await exportPress();
  } catch {
    // the controller shows its own error line; the sheets still print
  }
  print();
}

function usePrintStyle(sheetW: number, sheetH: number, bleed: number, trimW: number, trimH: number): void {
  useLayoutEffect(() => {
    installPrintStyle(document, printCss({ sheetMm: [sheetW, sheetH], trimMm: [trimW, trimH], bleedMm: bleed }));
    return () => removePrintStyle(document);
    // The trim follows from the sheet and the bleed.
  }, [sheetW, sheetH, bleed]);
}

/** The sheets' scale on screen, as the style sheet draws them when the pane has room. */
export const SHEET_ZOOM = 0.42;

/** The screen scale of sheets `sheetPx` wide in a pane `paneWidth` wide: smaller when they would not fit. */
export function sheetZoom(paneWidth: number, sheetPx: number): number | undefined {
  return paneWidth > 0 && sheetPx * SHEET_ZOOM > paneWidth ? paneWidth / sheetPx : undefined;
}

export function PressPane({ state, actions, print }: PressPaneProps) {
  const work = state.nemu;
  const { meta } = work;
  const sheet = pressSheet(meta.pageSize, meta.bleedMm);
  const { pw, ph, bleedPx } = pressPixels(sheet);
  const lang = state.lang;
  const measured = useRef<HTMLDivElement>(null);
  const { width } = useContentSize(measured);
  usePrintStyle(sheet.sheetMm[0], sheet.sheetMm[1], sheet.bleedMm, sheet.trimMm[0], sheet.trimMm[1]);

  const onExport = () => {
    void exportThenPrint(() => actions.exportPress(), print ?? (() => window.print()));
  };

  return (
    <>
      <div className="hint" ref={measured}>
        <InlineText text={pressSizeLine(sheet, work.pages.length, lang)} />
      </div>
      <div>
        <button type="button" className="pill go" onClick={onExport}>
          {uiText('exportPress', lang)}
        </button>
      </div>
      <div className="hint">
        <InlineText text={pressHowTo(sheet, lang, state.runtime)} />
      </div>
      <div className="sheets" style={{ zoom: sheetZoom(width, pw + 2 * bleedPx) }}>
        {work.pages.map((page) => (
          // Cut at the sheet edge on screen too, so the preview shows what prints.
          <div key={page.page} className="pagewrap" style={{ padding: bleedPx, overflow: 'hidden' }}>
            <PageView
              page={page}
              characters={work.characters}
              view="press"
              size={{ pw, ph }}
              paper={paper(meta.pageSize)}
              writingMode={meta.writingMode}
              lang={lang}
              art={state.art}
              artWorkId={work.id}
              artUrls={state.artUrls}
            />
          </div>
        ))}
      </div>
    </>
  );
}
