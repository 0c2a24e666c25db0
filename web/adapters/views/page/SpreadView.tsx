// The pages of one spread side by side, sized to the width they are given.
import { useRef } from 'react';
import type { CheckReport } from '../../../check';
import { pagePixelSize, spreadPages } from '../../../layout';
import type { LetterRef } from '../../../lettering';
import { paper as paperOf, type Character, type Direction, type Page, type PageSize, type WritingMode } from '../../../model';
import type { ViewKind } from '../../../text';
import { useContentSize } from '../kit';
import { PageView } from './PageView';

export interface SpreadViewProps {
  readonly pages: readonly Page[];
  readonly characters: readonly Character[];
  readonly spread: number;
  readonly twoPage: boolean;
  readonly direction: Direction;
  readonly pageSize: PageSize;
  readonly writingMode: WritingMode;
  readonly view: ViewKind;
  readonly maxHeight: number;
  readonly selectedPanel?: string | null;
  readonly spotPanel?: string | null;
  readonly onPickPanel?: (panelId: string) => void;
  readonly report?: CheckReport;
  readonly art?: Readonly<Record<string, string>>;
  readonly artWorkId?: string;
  readonly artUrls?: Readonly<Record<string, string>>;
  readonly artRough?: boolean;
  readonly letter?: LetterRef | null;
  readonly onPickLetter?: (ref: LetterRef) => void;
  readonly onMoveLetter?: (ref: LetterRef, at: [number, number]) => void;
}

/** The page slots drawn left to right: both in two-page mode, else the one page. */
export function spreadSlots(
  pages: readonly Page[],
  spread: number,
  twoPage: boolean,
  direction: string,
): (Page | null)[] {
  const [left, right] = spreadPages(pages, spread, twoPage, direction);
  if (twoPage) return [left, right];
  return [left ?? right];
}

/** The spread drawn at a known content width; nothing while the width is 0. */
export function SpreadPages(props: SpreadViewProps & { readonly width: number }) {
  const { width, pages, twoPage, report } = props;
  if (width <= 0) return null;
  const paper = paperOf(props.pageSize);
  const size = pagePixelSize(paper, width, props.maxHeight, twoPage ? 2 : 1);
  const slots = spreadSlots(pages, props.spread, twoPage, props.direction);
  return (
    <div className="spread">
      {slots.map((page, i) => (
        <PageView
          key={page ? `p${page.page}` : `blank${i}`}
          page={page}
          characters={props.characters}
          view={props.view}
          size={size}
          paper={paper}
          writingMode={props.writingMode}
          selectedPanel={props.selectedPanel}
          spotPanel={props.spotPanel}
          onPickPanel={props.onPickPanel}
          issues={page && report ? report.pages.find((r) => r.page === page.page)?.issues : undefined}
          art={props.art}
          artWorkId={props.artWorkId}
          artUrls={props.artUrls}
          artRough={props.artRough}
          letter={props.letter}
          onPickLetter={props.onPickLetter}
          onMoveLetter={props.onMoveLetter}
        />
      ))}
    </div>
  );
}

export function SpreadView(props: SpreadViewProps) {
  const box = useRef<HTMLDivElement>(null);
  const { width } = useContentSize(box);
  return (
    <div ref={box} style={{ width: '100%', minHeight: 40, flexShrink: 0 }}>
      <SpreadPages {...props} width={width} />
    </div>
  );
}
