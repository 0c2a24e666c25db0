import { cameraLabel, type Language, type Work } from '../model';
import { checkWork } from '../check';
import { splitStats } from '../events';
import { OPENING_STAGE } from '../text';
import { line } from './lines';
import type { NewMessage, Runtime, StudioMessage, StudioState } from './types';

/** The two messages the chat opens with, in the language current now. */
export function openingChat(): NewMessage[] {
  return [
    { me: true, text: line('openingAsk') },
    {
      me: false,
      text: line('openingReply'),
      stage: 'tree',
      proposal: {
        kind: line('proposalTree'),
        lines: [
          [line('tiersLabel'), line('tiers36')],
          [line('lastLabel'), `${cameraLabel({ shot: 'bust', angle: 'low-angle' })} weight 4`],
          [line('pullLabel'), line('pullNextPage')],
        ],
        acts: [line('actTakeIt'), line('actMoreRoom')],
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
    stage: OPENING_STAGE,
    spread: 0,
    twoPage: true,
    panel: null,
    spot: null,
    chat: true,
    reader: false,
    readerTheme: 'white',
    toc: false,
    messages: withIds(openingChat(), newId),
    events: [],
    split: splitStats([]).overall,
    error: null,
  };
}
