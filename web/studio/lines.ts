import type { Language, TextPair } from '../model';
import { textIn, type FormatValues } from '../text';

// The studio's chat lines, posted by the controller and the scripted chat.
export const CHAT_LINES = {
  openingAsk: { ja: "P1 を6コマで。最後は立ち上がりで次ページに引きたい", en: "Six panels for page 1. End on him rising, to pull into the next page." },
  openingReply: { ja: "段を3つに割りました。最後のコマは **weight 4**（紙面の4割）で、立ち上がりを受けています。", en: "Three tiers. The last panel is **weight 4** (40% of the page) and carries the rise." },
  proposalTree: { ja: "分割木の案", en: "Split-tree proposal" },
  proposalTreeFix: { ja: "分割木の案（直し）", en: "Split-tree proposal (revised)" },
  actTakeIt: { ja: "この割りで進める", en: "Go with this split" },
  actMoreRoom: { ja: "もう少し間が欲しい", en: "I want more room" },
  actGoOn: { ja: "これで進める", en: "Go with this" },
  actStop: { ja: "やめる", en: "Drop it" },
  takenIntoRecord: { ja: "採ったので記録に残りました（`actor` は人）。", en: "Taken, so it is in the record (`actor` is the human)." },
  afterTake: { ja: "入れました。分割木に反映してあります。**記録が1件増えました**（`actor` は人）。", en: "Done, and the split tree now has it. **One record was added** (`actor` is the human)." },
  afterMoreRoom: { ja: "では直前に小さいコマを1つ足して、立ち上がりを遅らせます。**weight は 4 のまま**にします。", en: "Then a small panel goes in just before, delaying the rise. **Weight stays 4**." },
  checked: { ja: "P.1 を測りました。**✓ だけにしていません** — 範囲のどこにいるかで出します。", en: "Measured page 1. **Not just a tick** — it shows where in the range each value sits." },
  flagsHint: { ja: "指摘（押すと紙面のそのコマが光る）", en: "Flags (tap one and the panel lights up on the page)" },
  rejected: { ja: "却下を記録しました。**理由は残ります**。描き直しは `causationId` でこの却下に繋がります。", en: "The rejection is recorded. **The reason stays**, and the redraw links to it by `causationId`." },
  letterShown: { ja: "写植で見せます。p1-2 のセリフは縦横比 3.1 で、実物の中央値は 1.35〜1.81 です。", en: "Shown with lettering. p1-2's line has an aspect of 3.1; real comics sit at 1.35–1.81." },
  pressShown: { ja: "塗り足しを付けた状態です。**4辺すべてに付きます** — 綴じ際も断裁されるので。", en: "With the bleed. **It goes on all four sides** — the binding edge is trimmed too." },
  pressExported: { ja: "入稿用に書き出しました。渡したのは ", en: "Exported for press: " },
  shareShown: { ja: "いまの分担は", en: "The split so far is" },
  shareTail: { ja: "**イベントを `actor` で畳んだもの**で、投稿サイトの区分へは出口で変換します。", en: "**Events folded by `actor`**; each site's own AI labels are mapped at the exit." },
  fallback: { ja: "紙面で見せます。どの工程を見るかは右のタブ、大きく見るなら「読む」です。", en: "Shown on the page. Pick a stage in the tabs on the right, or open “Read” for the full view." },
  notYet: { ja: "そこは絵の工程（Q7）です。いまは紙面が出て、写植を直せて、記録が貯まるところまで。", en: "That is the art stage (Q7). For now: the page renders, lettering is editable, and the record accumulates." },
  issueAccepted: { ja: "**直す**として記録しました。何を直したかは、直したときのイベントに出ます。", en: "Recorded as **to fix**. What actually changes shows up as its own event." },
  issueDismissed: { ja: "**承知の上で通す**として記録しました。**理由も残ります** — 却下が貯まれば「その基準がいつも邪魔をしている」ことが数で見えます。", en: "Recorded as **knowingly allowed**, **with the reason**. Once enough pile up, a threshold that always gets in the way shows up as a number." },
  artAsking: { ja: "ラフを頼みました。**1枚2〜3分**かかります。ネームは本来ラフでも絵が描いてあるもので、棒人間では演出を判断できません。", en: "Asked for a rough. **It takes 2–3 minutes.** A storyboard normally has drawing in it — stick figures are not enough to judge the staging." },
  artAskingFinal: { ja: "仕上げの絵を頼みました。**1枚2〜3分**かかります。", en: "Asked for the final art. **It takes 2–3 minutes.**" },
  artDone: { ja: "絵が入りました。**構成を先に判断してから絵を見る**順番にしてください — 絵が詳しいとページが「できている」ように見えて、弱いコマ割りを通してしまいます。", en: "The art is in. **Judge the structure first, then look at the art** — detailed art makes a page look finished and lets a weak layout through." },
  tiersLabel: { ja: "段", en: "Tiers" },
  lastLabel: { ja: "最後", en: "Last" },
  pullLabel: { ja: "引き", en: "Pull" },
  addLabel: { ja: "足す", en: "Add" },
  tiers36: { ja: "3段 / 6コマ", en: "3 tiers / 6 panels" },
  tiers37: { ja: "3段 / 7コマ", en: "3 tiers / 7 panels" },
  pullNextPage: { ja: "次ページへ（断ち切り1）", en: "into the next page (1 bleeding panel)" },
  weightOf: { ja: "（weight {n}）", en: " (weight {n})" },
  shareLine: { ja: "**人 {user} / AI {ai}** です。", en: "**Human {user} / AI {ai}**." },
  pressExportedLine: { ja: "**{sheet}mm × {pages}ページ**です。", en: "**{sheet}mm × {pages} pages**." },
  markPlaceholder: { ja: "<この走行の印>", en: "<the mark for this run>" },
  letterMoved: { ja: "動かした先を記録しました。**置き場所は絵が決まってからでないと決められない**ので、工程として分けてあります。", en: "The new position is recorded. **Where a balloon goes cannot be decided before the art is**, so it has its own stage." },
} as const satisfies Record<string, TextPair>;

export type ChatLine = keyof typeof CHAT_LINES;

/** A chat line in the given language. */
export function line(key: ChatLine, lang: Language, values?: FormatValues): string {
  return textIn(CHAT_LINES, key, lang, values);
}
