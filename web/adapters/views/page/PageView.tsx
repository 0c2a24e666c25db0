// One page: panels in paint order, the letters over them, the guide rectangle
// and the page number; or the blank cover-side page.
import { useRef } from 'react';
import type { PageIssue } from '../../../check';
import { sameLetter, type LetterRef } from '../../../lettering';
import type { Character, Language, Page, Paper, WritingMode } from '../../../model';
import { uiText, type ViewKind } from '../../../text';
import { artUrlFor } from './art';
import { letterRefOf, LetterView } from './LetterView';
import { PanelView } from './PanelView';
import { PAGE_FONT, pagePlan, viewHeight } from '../../../views';

export interface PageSize {
  readonly pw: number;
  readonly ph: number;
}

export interface PageViewProps {
  readonly page: Page | null | undefined;
  readonly characters: readonly Character[];
  readonly view: ViewKind;
  readonly size: PageSize;
  readonly paper: Pick<Paper, 'trimMm'>;
  readonly writingMode: WritingMode;
  readonly lang: Language;
  readonly selectedPanel?: string | null;
  readonly spotPanel?: string | null;
  readonly onPickPanel?: (panelId: string) => void;
  readonly issues?: readonly PageIssue[];
  readonly art?: Readonly<Record<string, string>>;
  readonly artWorkId?: string;
  readonly artUrls?: Readonly<Record<string, string>>;
  readonly artRough?: boolean;
  readonly letter?: LetterRef | null;
  readonly onPickLetter?: (ref: LetterRef) => void;
  readonly onMoveLetter?: (ref: LetterRef, at: [number, number]) => void;
  /** The press view's bleed: the page then sits on its sheet, cut at the sheet's edge as it prints. */
  readonly bleedMm?: number;
}

/** Views in which the letters are drawn over the panels. */
export function drawsLetters(view: ViewKind): boolean {
  return view !== 'frames' && view !== 'check';
}

export function PageView(props: PageViewProps) {
  const { page, size, view, lang } = props;
  const { pw, ph } = size;
  const pageRef = useRef<HTMLDivElement>(null);

  if (!page) {
    return (
      <div className="page blank" style={{ width: pw, height: ph, flex: 'none' }}>
        {uiText('blankPage', lang)}
      </div>
    );
  }

  // The sheet's paper reaches the bleed's width past the trim on every side.
  const bleedPx = view === 'press' && props.bleedMm !== undefined ? (props.bleedMm * pw) / props.paper.trimMm[0] : null;
  const plan = pagePlan(page.panels);
  const vh = viewHeight(props.paper.trimMm);
  const positions = new Map(page.panels.map((p, i) => [p.id, i]));

  const pageBox = (
    <div
      ref={pageRef}
      className="page"
      data-page={page.page}
      style={{
        position: 'relative',
        width: pw,
        height: ph,
        fontSize: `${pw * PAGE_FONT}px`,
        overflow: view === 'press' ? 'visible' : 'hidden',
      }}
    >
      {plan.panels.map((p) => (
        <PanelView
          key={p.id}
          plan={p}
          position={positions.get(p.id) ?? 0}
          view={view}
          pw={pw}
          viewHeight={vh}
          characters={props.characters}
          lang={lang}
          selected={!!props.selectedPanel && props.selectedPanel === p.id}
          spot={!!props.spotPanel && props.spotPanel === p.id}
          issues={props.issues}
          artUrl={artUrlFor(p.panel.label, props.art, props.artUrls, props.artWorkId, !!props.artRough)}
          onPickPanel={props.onPickPanel}
        />
      ))}
      {drawsLetters(view) && (
        <div className={props.onMoveLetter ? 'letters editable' : 'letters'} style={{ position: 'absolute', inset: 0 }}>
          {plan.letters.map((letter) => (
            <LetterView
              key={`${letter.panel}:${letter.kind}:${letter.index}`}
              letter={letter}
              pageNo={page.page}
              pw={pw}
              ph={ph}
              writingMode={props.writingMode}
              selected={sameLetter(props.letter, letterRefOf(letter, page.page))}
              pageRef={pageRef}
              onPickLetter={props.onPickLetter}
              onMoveLetter={props.onMoveLetter}
            />
          ))}
        </div>
      )}
      <svg
        className="pagemarks"
        viewBox={`0 0 ${pw} ${ph}`}
        aria-hidden="true"
        style={{ position: 'absolute', left: 0, top: 0, width: pw, height: ph, zIndex: 1, pointerEvents: 'none' }}
      >
        <rect className="trim" x={0.03 * pw} y={0.03 * ph} width={0.94 * pw} height={0.94 * ph} />
      </svg>
    </div>
  );

  return (
    <div style={{ flex: 'none' }}>
      {bleedPx === null ? (
        pageBox
      ) : (
        <div className="sheet" style={{ padding: bleedPx }}>
          {pageBox}
        </div>
      )}
      <div className="no">P.{page.page}</div>
    </div>
  );
}
