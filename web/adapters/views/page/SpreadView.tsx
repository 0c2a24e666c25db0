// The pages of one spread side by side, sized to the width they are given.
import { useRef } from 'react';
import type { CheckReport } from '../../../check';
import { pagePixelSize, spreadPages } from '../../../layout';
import { paper as paperOf, type Direction, type Page, type PageSize, type Paper } from '../../../model';
import { useContentSize } from '../kit';
import { PageView, type PageViewProps } from './PageView';

/** What every page of the spread is drawn with, as the spread is given it. */
type SharedPageProps = Omit<PageViewProps, 'page' | 'size' | 'paper' | 'issues'>;

export interface SpreadViewProps extends SharedPageProps {
  readonly pages: readonly Page[];
  readonly spread: number;
  readonly twoPage: boolean;
  readonly direction: Direction;
  readonly pageSize: PageSize;
  readonly maxHeight: number;
  readonly report?: CheckReport;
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

/**
 * The page size of a spread drawn on press sheets: the sheets, the bleed
 * around each page included, take the room the pages alone would.
 */
export function pageOnSheetSize(
  paper: Pick<Paper, 'trimMm'>,
  bleedMm: number,
  width: number,
  maxHeight: number,
  perRow: number,
): { pw: number; ph: number } {
  const [tw, th] = paper.trimMm;
  const sheet = pagePixelSize({ trimMm: [tw + 2 * bleedMm, th + 2 * bleedMm] }, width, maxHeight, perRow);
  const pw = Math.floor((sheet.pw * tw) / (tw + 2 * bleedMm));
  return { pw, ph: Math.round((pw * th) / tw) };
}

/** The spread drawn at a known content width; nothing while the width is 0. */
export function SpreadPages(props: SpreadViewProps & { readonly width: number }) {
  const { width, pages, spread, twoPage, direction, pageSize, maxHeight, report, ...shared } = props;
  if (width <= 0) return null;
  const paper = paperOf(pageSize);
  const perRow = twoPage ? 2 : 1;
  const size =
    shared.view === 'press' && shared.bleedMm
      ? pageOnSheetSize(paper, shared.bleedMm, width, maxHeight, perRow)
      : pagePixelSize(paper, width, maxHeight, perRow);
  const slots = spreadSlots(pages, spread, twoPage, direction);
  return (
    <div className="spread">
      {slots.map((page, i) => (
        <PageView
          key={page ? `p${page.page}` : `blank${i}`}
          {...shared}
          page={page}
          size={size}
          paper={paper}
          issues={page && report ? report.pages.find((r) => r.page === page.page)?.issues : undefined}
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
