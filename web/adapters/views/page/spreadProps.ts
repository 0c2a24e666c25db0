// What the reader and the stages pane both draw a spread with: the shown work
// at the current spread, with the selected and spotted panels marked.
import { pressSheet, type Page } from '../../../model';
import type { StudioState } from '../../../studio';
import type { ViewKind } from '../../../text';
import type { SpreadViewProps } from './SpreadView';

export function spreadViewProps(
  state: StudioState,
  view: ViewKind,
  maxHeight: number,
  pages: readonly Page[] = state.nemu.pages,
): SpreadViewProps {
  const { nemu } = state;
  return {
    pages,
    characters: nemu.characters,
    spread: state.spread,
    twoPage: state.twoPage,
    direction: nemu.meta.direction,
    pageSize: nemu.meta.pageSize,
    writingMode: nemu.meta.writingMode,
    view,
    lang: state.lang,
    maxHeight,
    selectedPanel: state.panel,
    spotPanel: state.spot,
    bleedMm: pressSheet(nemu.meta.pageSize, nemu.meta.bleedMm).bleedMm,
  };
}
