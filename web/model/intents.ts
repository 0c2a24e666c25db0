import { CHAT_INTENTS, type ChatIntent } from './intents-table';

export { CHAT_INTENTS, type ChatIntent };

/** The first intent, in table order, with an alternative anywhere in the text; null means fall back. */
export function matchIntent(text: string): ChatIntent | null {
  const folded = text.toLowerCase();
  const hit = CHAT_INTENTS.find((entry) =>
    entry.alternatives.some((alt) => folded.includes(alt.toLowerCase())),
  );
  return hit ? hit.intent : null;
}
