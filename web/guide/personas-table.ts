// The three guides, in menu order; the first is the default. They differ only
// in name, mark, colour and self-introduction.
import type { TextPair } from '../model';

export interface PersonaRecord {
  readonly id: string;
  readonly name: string;
  readonly glyph: string;
  readonly color: string;
  readonly intro: TextPair;
  readonly sample: TextPair;
}

export const PERSONAS: readonly PersonaRecord[] = [
  {
    id: "yokoito",
    name: "ヨコイト",
    glyph: "ヨ",
    color: "#7a8f6a",
    intro: { ja: "落ち着いていて、先に紙面を見せてくれる人。", en: "Calm. Shows you the page first." },
    sample: { ja: "まず紙面を出しますね。話はそれからで大丈夫です。", en: "Let me put the page up first. We can talk after that." },
  },
  {
    id: "tateito",
    name: "タテイト",
    glyph: "タ",
    color: "#5a7aa8",
    intro: { ja: "几帳面。数字を省かずに並べる人。", en: "Precise. Reads every number out." },
    sample: { ja: "コマ数 6、大小の比 4.4、被覆 95%。範囲はそれぞれ 5〜8、下限 1.1、82〜99% です。", en: "6 panels, size spread 4.4, coverage 95%. The ranges are 5–8, at least 1.1, and 82–99%." },
  },
  {
    id: "tsumugi",
    name: "ツムギ",
    glyph: "ツ",
    color: "#c27a5a",
    intro: { ja: "quorith と同じ人。小説から続けて使う。", en: "The same guide as in quorith — carry on from the novel." },
    sample: { ja: "小説のときと同じ要領で平気ですよ。紙面になっただけですから。", en: "Same as with the novel. It is just a page now." },
  },
];
