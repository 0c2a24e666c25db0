// The studio controller: the one owner of the studio state and the only place
// where a decision becomes an event. Views subscribe to `state` and call actions.
import type { Work } from '../model';
import { createArt } from './art';
import { createAvailability } from './availability';
import { exportPress } from './press';
import { createCore, messageOf, type StudioCore } from './core';
import { createTake, say } from './chat';
import { createDecisions } from './decisions';
import { createLettering } from './lettering';
import { init, selectWork, setLang } from './session';
import { initialState } from './state';
import type { StudioController, StudioDeps } from './types';
import { goToPage, revealIssue, setTwoPage, stepSpread } from './view';
import { compiledWorks, openingWork } from './works';

// No action throws to a view: whatever slips past an action's own handling
// ends in the error line.
function guarded<A extends unknown[]>(core: StudioCore, action: (...args: A) => Promise<void>) {
  return async (...args: A): Promise<void> => {
    try {
      await action(...args);
    } catch (failure) {
      core.fail(messageOf(failure));
    }
  };
}

function guardedSync<A extends unknown[], R>(core: StudioCore, fallback: R, action: (...args: A) => R) {
  return (...args: A): R => {
    try {
      return action(...args);
    } catch (failure) {
      core.fail(messageOf(failure));
      return fallback;
    }
  };
}

export function createStudio(deps: StudioDeps): StudioController {
  const works: readonly Work[] = deps.works ?? compiledWorks();
  const first = deps.works ? deps.works[0] : openingWork();
  const state = deps.createStore(initialState(deps.runtime, deps.initialLang ?? 'ja', first, deps.factory.newId));
  const core = createCore(deps, state);
  const decideIssue = createDecisions(core);
  const lettering = createLettering(core);
  const { take, busy } = createTake(core);
  const art = createArt(core);
  const availability = createAvailability(core);
  const checkArt = guarded(core, availability.checkAgain);
  const set = guardedSync(core, undefined, core.change);

  return {
    state,
    init: guarded(core, () => init(core, availability.check)),
    selectWork: guarded(core, (workId: string) => selectWork(core, works, workId)),
    selectStage: (stage) => set(() => ({ stage })),
    setLang: guardedSync(core, undefined, (lang) => setLang(core, lang, busy)),
    selectSpread: (index) => set(() => ({ spread: index, toc: false })),
    goToPage: guardedSync(core, undefined, (position: number) => goToPage(core, position)),
    stepSpread: guardedSync(core, undefined, (n: number) => stepSpread(core, n)),
    selectPanel: (panel) => set(() => ({ panel })),
    revealIssue: guardedSync(core, undefined, (pageNo, issue) => revealIssue(core, pageNo, issue)),
    decideIssue: guarded(core, decideIssue),
    selectLetter: (letter) => set(() => ({ letter })),
    changeLetter: guarded(core, lettering.changeLetter),
    holdDraft: (draft) => lettering.hold(draft),
    commitDraft: guarded(core, lettering.commit),
    flush: guarded(core, async () => {
      await lettering.settle();
      await core.recorded();
    }),
    promptFor: guardedSync(core, null, art.promptFor),
    checkArt,
    requestArt: guarded(core, async (label: string, rough: boolean) => {
      // Not waited for: a slow agent may still draw, and the run says how it went.
      void checkArt();
      await art.requestArt(label, rough);
    }),
    exportPress: guarded(core, () => exportPress(core)),
    setTwoPage: guardedSync(core, undefined, (twoPage: boolean) => setTwoPage(core, twoPage)),
    setReaderTheme: (readerTheme) => set(() => ({ readerTheme })),
    setReader: (reader) => set(() => ({ reader, toc: false })),
    toggleToc: () => set((s) => ({ toc: !s.toc })),
    toggleChat: () => set((s) => ({ chat: !s.chat })),
    clearSpot: () => set(() => ({ spot: null })),
    dismissError: () => set(() => ({ error: null })),
    say: guarded(core, (text: string) => say(core, text)),
    take: guarded(core, take),
  };
}
