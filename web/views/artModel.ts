// What the art pane shows for the page on view, from the studio state alone.
import { activeCount, artKey, runningItem, type ArtQueueItem } from '../art';
import { cameraLabel, type Language } from '../model';
import { firstReadPageOf, type StudioState } from '../studio';
import { uiFormat, uiText } from '../text';

export interface ArtRow {
  readonly label: string;
  readonly camera: string;
  /** The image source of the panel's art of this kind, when it was read back. */
  readonly image: string | null;
  /** The failure line of the panel's first failed request of this kind. */
  readonly failure: string | null;
  readonly askText: string;
}

export interface ArtPaneModel {
  readonly heading: string;
  readonly hint: string;
  /** Why art cannot run here, or why not yet (known only once it was asked); null when nothing is in the way. */
  readonly notice: string | null;
  readonly busy: string | null;
  /** One request at a time: every ask waits while one runs, or when art cannot run. */
  readonly askDisabled: boolean;
  readonly rows: readonly ArtRow[];
}

const kindText = (rough: boolean, lang: Language) => uiText(rough ? 'rough' : 'finalArt', lang);

/** The line under a panel whose last request of this kind came back empty. */
export function failureLine(queue: readonly ArtQueueItem[], label: string, rough: boolean, lang: Language): string | null {
  const failed = queue.find((item) => item.label === label && item.rough === rough && item.state === 'failed');
  return failed ? uiFormat('artFailedRow', { kind: failed.note ?? '' }, lang) : null;
}

function imageOf(state: StudioState, label: string, rough: boolean): string | null {
  const key = artKey(state.nemu.id, label, rough);
  if (!Object.hasOwn(state.art, key)) return null;
  const sha = state.art[key];
  return Object.hasOwn(state.artUrls, sha) ? state.artUrls[sha] : null;
}

// The browser cannot run the agent at all; on the desktop the agent is
// missing, or has not answered yet.
function noticeOf(state: StudioState): string | null {
  if (state.runtime === 'browser') return state.artAvailable === false ? uiText('artCannotRunHere', state.lang) : null;
  if (state.artAvailable === false) return uiText('artAgentMissing', state.lang);
  return state.artSilent ? uiText('artAgentSilent', state.lang) : null;
}

/** Null when the work has no page to show. */
export function artPaneModel(state: StudioState, rough: boolean): ArtPaneModel | null {
  const page = firstReadPageOf(state);
  if (!page) return null;
  const { lang, queue } = state;
  const issues = state.report.pages.find((r) => r.page === page.page)?.issues.length ?? 0;
  const running = runningItem(queue);
  const rows = page.panels.map((panel): ArtRow => {
    const image = imageOf(state, panel.label, rough);
    return {
      label: panel.label,
      camera: cameraLabel(panel.camera, lang),
      image,
      failure: failureLine(queue, panel.label, rough, lang),
      askText: uiText(image === null ? 'askForArt' : 'askAgain', lang),
    };
  });
  return {
    heading: uiFormat('artCount', { stage: kindText(rough, lang), page: page.page, count: page.panels.length }, lang),
    hint:
      uiText('judgeStructureFirst', lang) +
      (issues > 0 ? ` ${uiFormat('thisPageHasFlags', { count: issues }, lang)}` : ''),
    notice: noticeOf(state),
    busy: running
      ? uiFormat('artBusy', { label: running.label, kind: kindText(running.rough, lang), left: activeCount(queue) }, lang)
      : null,
    askDisabled: running !== null || state.artAvailable === false,
    rows,
  };
}

/** One prompt open at a time: pressing the open one closes it, any other opens instead. */
export function togglePrompt(open: string | null, label: string): string | null {
  return open === label ? null : label;
}
