// Where the author looks: spreads, the selected panel and letter, the reader.
import { firstReadPage, spreadCount, spreadOfPage } from '../layout';
import { panelIdOfLabel } from '../model';
import { issuePanels, type Issue } from '../check';
import type { StudioCore } from './core';
import type { StudioState } from './types';

/** The page read first on the spread in view, in the current mode. */
export function firstReadPageOf(state: StudioState) {
  const { pages, meta } = state.nemu;
  return firstReadPage(pages, state.spread, state.twoPage, meta.direction);
}

export function goToPage(core: StudioCore, position: number): void {
  core.change((s) => ({ spread: spreadOfPage(position, s.twoPage), toc: false }));
}

export function stepSpread(core: StudioCore, n: number): void {
  core.change((s) => {
    const count = spreadCount(s.nemu.pages, s.twoPage);
    return { spread: Math.max(0, Math.min(count - 1, s.spread + n)) };
  });
}

// Keeps the page that is read first on view when the mode changes.
export function setTwoPage(core: StudioCore, twoPage: boolean): void {
  core.change((s) => {
    const page = firstReadPageOf(s);
    const position = page ? s.nemu.pages.indexOf(page) : 0;
    return { twoPage, spread: spreadOfPage(Math.max(0, position), twoPage) };
  });
}

export function revealIssue(core: StudioCore, pageNo: number, issue: Issue): void {
  core.change((s) => {
    const position = s.nemu.pages.findIndex((p) => p.page === pageNo);
    const first = issuePanels(issue)[0];
    const panelId = first === undefined ? null : panelIdOfLabel(s.nemu, first);
    return {
      stage: 'check',
      ...(position >= 0 ? { spread: spreadOfPage(position, s.twoPage) } : {}),
      ...(panelId !== null ? { panel: panelId, spot: panelId } : {}),
    };
  });
}
