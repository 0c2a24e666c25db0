// The fixed texts of the art prompt, in both interface languages.
import type { TextPair } from '../model';

export const PROMPT_LABELS = {
  screen: { ja: '画面', en: 'Shot' },
  people: { ja: '人物', en: 'Figures' },
  background: { ja: '背景', en: 'Background' },
  noBackground: { ja: 'なし（白場・省略、人物のみ）', en: 'none (left white, figures only)' },
  effects: { ja: '効果', en: 'Effects' },
  composition: { ja: '構図', en: 'Composition' },
  mark: { ja: '印', en: 'Mark' },
} as const satisfies Record<string, TextPair>;

/** The first two lines of a rough prompt, ending with a line break. */
export const ROUGH_TEMPLATE: TextPair = {
  ja: 'ネーム（下書き）の絵。鉛筆のラフスケッチで、線だけ。塗り・網点・仕上げはしない。\n人物の形・ポーズ・表情・視線の向き、背景の配置が分かるところまで。それ以上は描き込まない。\n',
  en: 'A storyboard (rough) drawing. Pencil sketch, lines only — no fills, no screentone, no finish.\nFar enough to read the figures, poses, expressions, eyelines and where the background sits. No further.\n',
};

export const SLANT_NOTE: TextPair = {
  ja: '※ このコマは斜めに切られるが、絵は長方形いっぱいに描くこと（切るのは組版側）',
  en: 'Note: this panel gets cut on a slant, but fill the whole rectangle anyway (the cutting happens in layout)',
};

/** Three obligations, each on its own line. */
export const OBLIGATIONS: { readonly ja: readonly string[]; readonly en: readonly string[] } = {
  ja: [
    '必須: 必ず内蔵の画像生成ツール（image_gen）を使って画像を1枚だけ作ること。コードで絵を描かないこと。',
    '必須: 文字・セリフ・フキダシ・書き文字・効果音・数字・ロゴを一切描かないこと。絵のみ。',
    '必須: 画像は余白なしの長方形いっぱいに描くこと（枠線・額縁をつけない）。',
  ],
  en: [
    'Required: use the built-in image generation tool (image_gen) to make exactly one image. Do not draw with code.',
    'Required: draw no text, lines, balloons, sound effects, numbers or logos at all. Picture only.',
    'Required: fill the whole rectangle with no margin (no frame, no border).',
  ],
};
