import type { GuideChat } from './controller';
import { APP_SCHEME, HANDOFF_PATH, type InAppLinks } from './links';

/**
 * The in-app links of the guide's replies: following a hand-off closes the
 * guide, then gives the question to the studio chat as the author's message.
 */
export function handoffLinks(chat: Pick<GuideChat, 'handoffOf' | 'close'>, say: (text: string) => unknown): InAppLinks {
  return {
    scheme: APP_SCHEME,
    path: HANDOFF_PATH,
    has: (slug) => chat.handoffOf(slug) !== null,
    open(slug) {
      const question = chat.handoffOf(slug);
      if (question === null) return;
      chat.close();
      void say(question);
    },
  };
}
