// Tried in this order; the first intent with an alternative in the text wins.
export const CHAT_INTENTS = [
  { intent: 'check', alternatives: ['検査', 'チェック', '測', 'check', 'measure'] },
  { intent: 'redo', alternatives: ['描き直', 'やり直', '弱い', 'ありえない', '直して', '逆行', '指示と違う', 'redo', 'again', 'weak', 'wrong', 'backwards'] },
  { intent: 'letter', alternatives: ['写植', 'フキダシ', 'セリフ', 'letter', 'balloon', 'lettering'] },
  { intent: 'press', alternatives: ['入稿', 'PDF', '塗り足し', 'press', 'bleed', 'print'] },
  { intent: 'share', alternatives: ['分担', '著作', '来歴', 'share', 'credit', 'provenance'] },
  { intent: 'art', alternatives: ['ラフ', '生成', '描いて', 'rough', 'art', 'draw', 'generate'] },
] as const;
export type ChatIntent = (typeof CHAT_INTENTS)[number]['intent'];
