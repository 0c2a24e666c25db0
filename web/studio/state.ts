import { cameraLabel, type Language, type Work } from '../model';
import { checkWork } from '../check';
import { splitStats } from '../events';
import { OPENING_STAGE } from '../text';
import { line } from './lines';
import type { NewMessage, Runtime, StudioMessage, StudioState } from './types';

/** The two messages the chat opens with. */
export function openingChat(lang: Language): NewMessage[] {
  return [
    { me: true, text: line('openingAsk', lang) },
    {
      me: false,
      text: line('openingReply', lang),
      stage: 'tree',
      proposal: {
        kind: line('proposalTree', lang),
        lines: [
          [line('tiersLabel', lang), line('tiers36', lang)],
          [line('lastLabel', lang), `${cameraLabel({ shot: 'bust', angle: 'low-angle' }, lang)} weight 4`],
          [line('pullLabel', lang), line('pullNextPage', lang)],
        ],
        acts: [line('actTakeIt', lang), line('actMoreRoom', lang)],
      },
    },
  ];
}

export function withIds(messages: readonly NewMessage[], newId: () => string): StudioMessage[] {
  return messages.map((m) => ({ id: newId(), ...m }));
}

/** Untouched: just the opening pair, its proposal still open. */
export function chatUntouched(messages: readonly StudioMessage[]): boolean {
  return messages.length === 2 && messages[1].proposal !== undefined && messages[1].proposal.taken === undefined;
}

export function initialState(
  runtime: Runtime,
  lang: Language,
  work: Work,
  newId: () => string,
): StudioState {
  return {
    runtime,
    lang,
    storePath: null,
    nemu: work,
    report: checkWork(work),
    decided: {},
    letter: null,
    queue: [],
    art: {},
    artUrls: {},
    artAvailable: null,
    artSilent: false,
    stage: OPENING_STAGE,
    spread: 0,
    twoPage: true,
    panel: null,
    spot: null,
    chat: true,
    reader: false,
    readerTheme: 'white',
    toc: false,
    messages: withIds(openingChat(lang), newId),
    events: [],
    split: splitStats([]).overall,
    error: null,
  };
}
