// The guide's own texts: the kit dictionary of the namespace `guide` and the
// label of the hand-off link.
import type { TextPair } from '../model';

/** Same shape as the kit's dictionaries, so the kit's text hook reads it. */
export const GUIDE_TEXTS = {
  namespace: 'guide',
  ja: {
    sample: "「{text}」",
    menuNote: "人柄で話し方が変わります（答える中身は同じです）",
    launchTitle: "案内役（{name}）に使い方を聞く",
    launch: "案内役のチャット",
    role: "案内役",
    switchHint: "案内役を切り替える",
    switchRole: "案内役",
    switchAction: "切り替え",
    reset: "新しく話す",
    closeHint: "閉じる（Esc）",
    close: "閉じる",
    placeholder: "使い方を聞く",
    input: "案内役に聞く",
    send: "送信",
  },
  en: {
    sample: "“{text}”",
    menuNote: "Each personality talks differently (the answers are the same)",
    launchTitle: "Ask the guide ({name}) how to use the app",
    launch: "Guide chat",
    role: "Guide",
    switchHint: "Switch guide",
    switchRole: "Guide",
    switchAction: "Switch",
    reset: "New conversation",
    closeHint: "Close (Esc)",
    close: "Close",
    placeholder: "Ask how to use the app",
    input: "Ask the guide",
    send: "Send",
  },
} as const;

export const HANDOFF_LABEL: TextPair = { ja: "左のチャットへ引き渡す", en: "Hand this to the chat" };
