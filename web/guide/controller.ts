// The guide chat's controller: the one owner of the guide state. The guide
// talks to no AI and records nothing; its conversation lives only here.
import type { IdTimeSource } from '../events';
import type { KitStore } from '../kit';
import type { Language } from '../model';
import { inLang } from '../text';
import { handoffAddress, slugOf } from './links';
import { DEFAULT_PERSONA, isPersonaId } from './personas';
import { answerOf, replyText } from './replies';
import { HANDOFF_LABEL } from './texts';

export interface GuideMessage {
  readonly id: string;
  readonly role: 'user' | 'assistant';
  /** Markdown on the guide's replies, plain text on the author's questions. */
  readonly text: string;
  /** The author's question, on replies that offer to hand it to the studio chat. */
  readonly handoff?: string;
}

export interface GuideState {
  readonly open: boolean;
  /** The chosen persona's id. */
  readonly guide: string;
  readonly messages: readonly GuideMessage[];
}

export interface GuideChat {
  readonly state: KitStore<GuideState>;
  toggle(): void;
  close(): void;
  pick(personaId: string): void;
  reset(): void;
  send(text: string): void;
  /** The question a reply offers to hand off, by the reply's slug. */
  handoffOf(slug: string): string | null;
}

export interface GuideChatDeps {
  readonly createStore: <T>(initial: T) => KitStore<T>;
  /** Shared with the studio; the guide only draws ids from it. */
  readonly factory: Pick<IdTimeSource, 'newId'>;
  /** The interface language at the moment of asking. */
  readonly lang: () => Language;
}

export const INITIAL_GUIDE_STATE: GuideState = { open: false, guide: DEFAULT_PERSONA, messages: [] };

export function createGuideChat({ createStore, factory, lang }: GuideChatDeps): GuideChat {
  const state = createStore<GuideState>(INITIAL_GUIDE_STATE);
  const change = (patch: Partial<GuideState>) => state.update((s) => ({ ...s, ...patch }));

  const post = (role: GuideMessage['role'], text: string, handoff?: string) => {
    const id = factory.newId();
    const message: GuideMessage =
      handoff === undefined
        ? { id, role, text }
        : { id, role, text: `${text}\n\n[${inLang(HANDOFF_LABEL, lang())}](${handoffAddress(id)})`, handoff };
    state.update((s) => ({ ...s, messages: [...s.messages, message] }));
  };

  return {
    state,
    toggle: () => change({ open: !state.getState().open }),
    close: () => change({ open: false }),
    pick(personaId) {
      // An unknown id would leave the views without a persona to draw.
      if (personaId === state.getState().guide || !isPersonaId(personaId)) return;
      change({ guide: personaId, messages: [] });
    },
    reset: () => change({ messages: [] }),
    send(text) {
      const question = text.trim();
      if (question === '') return;
      post('user', question);
      const answer = answerOf(question);
      post('assistant', replyText(answer.reply, lang()), answer.handoff ? question : undefined);
    },
    handoffOf(slug) {
      const message = state.getState().messages.find((m) => slugOf(m.id) === slug);
      return message?.handoff ?? null;
    },
  };
}
