// The guide's canned answers. A pattern lists alternatives separated by "|";
// each reply is a list of Markdown paragraphs per language.
import type { Language } from '../model';

export type Paragraphs = Readonly<Record<Language, readonly string[]>>;

export interface CannedReply {
  readonly pattern: string;
  readonly reply: Paragraphs;
}

/** Questions about the work itself belong to the studio chat; tried first. */
export const WORK_REPLY: CannedReply = {
  pattern: "大ゴマ|弱い|直し|却下|読み順|テンポ|面白|良く|悪く|どう思|かっこ|構図|演出|weak|reject|pacing|composition|staging|what do you think",
  reply: {
    ja: [
      "それは**作品の中身の相談**なので、左のチャットの仕事です。わたしは使い方の案内までにしています。",
      "そのまま引き渡せます。",
    ],
    en: [
      "That is **about the work itself**, which is the chat's job — I stop at how to use the app.",
      "I can hand it over as it stands.",
    ],
  },
};

/** How-to answers, tried in order; the first match answers. */
export const HOW_TO_REPLIES: readonly CannedReply[] = [
  {
    pattern: "どこで|何ができ|使い方|進め方|what can i|where do i|how do i start",
    reply: {
      ja: [
        "進めるのは**左のチャット**です。言う → 出る → 採る、を繰り返します。",
        "右のタブが9つの工程で、いま開いている工程の紙面が下に出ます。",
        "**「読む」で全画面**にすると、見開きのまま工程を切り替えて確かめられます。",
      ],
      en: [
        "You drive it from **the chat on the left**: say it, see it, take it.",
        "The tabs on the right are the nine stages; the page for the open stage sits below them.",
        "**“Read” goes full screen**, where you can switch stages without losing the spread.",
      ],
    },
  },
  {
    pattern: "記録|イベント|貯ま|保存|どこに残|record|event|stored|history",
    reply: {
      ja: [
        "**採ると記録が1件増えます**（`actor` は人）。置き場所は見出しの下に出ている `events.sqlite3` です。",
        "記録は**追記だけ**で、書き換えも削除もできません（データベース側で止めています）。",
      ],
      en: [
        "**Taking a proposal adds one event** (the `actor` is you). It lives in the `events.sqlite3` shown under the title.",
        "The record is **append-only** — nothing can be edited or deleted (the database refuses).",
      ],
    },
  },
  {
    pattern: "数値|測|検査|指摘|number|measure|check|flag",
    reply: {
      ja: [
        "検査は**機械的に測るだけ**の工程です。数値は ✓ ではなく**範囲の帯**で出します — 範囲のどこにいるかが見えないと、基準そのものが間違っていても気づけないからです。",
        "**通っても良いページとは限りません。** そこは作者の判断です。",
      ],
      en: [
        "The check only **measures**. Numbers come out as **a band with a range**, not a tick — without seeing where in the range a value sits, a wrong threshold stays invisible.",
        "**Passing does not make it a good page.** That call is yours.",
      ],
    },
  },
  {
    pattern: "weight|大きさ|コマの大き|panel size",
    reply: {
      ja: [
        "`weight` は**作者が付ける重要度 1〜5**で、**コマの大きさはそこから出ます**。分割木の工程で、コマごとにカメラ・人物・背景・セリフと一緒に決めます。",
      ],
      en: [
        "`weight` is **your own 1–5 importance**, and **the panel size comes out of it**. You set it in the split-tree stage along with the shot, figures, background and lines.",
      ],
    },
  },
  {
    pattern: "写植|フキダシ|セリフ|letter|balloon|line",
    reply: {
      ja: [
        "写植の工程で、**紙面の上からフキダシを掴んで動かして**直します。打つたびに箱が決まり直します。",
        "型・しっぽ・セリフも同じ工程で直せて、**直すたびに記録が1件増えます**。",
      ],
      en: [
        "In the lettering stage you **drag the balloons on the page**. The box is refitted as you type.",
        "The type, the tail and the line itself are edited there too, and **each change adds one event**.",
      ],
    },
  },
  {
    pattern: "塗り足し|入稿|PDF|ノド|bleed|press|print|gutter",
    reply: {
      ja: [
        "入稿の工程に、塗り足し（既定 3mm）を付けた状態が出ます。**4辺すべてに付きます** — 綴じ際も断裁されるので。",
        "「入稿用に書き出す」で印刷の窓が開くので、**PDF として保存**を選びます。",
      ],
      en: [
        "The press stage shows the page with its bleed (3mm by default). **It goes on all four sides** — the binding edge is trimmed too.",
        "“Export for press” opens the print dialog; choose **Save as PDF**.",
      ],
    },
  },
  {
    pattern: "ラフ|生成|描い|rough|generate|draw",
    reply: {
      ja: [
        "ラフも仕上げも、**この端末の Codex CLI** が描きます（鍵を預かりません）。ラフ／仕上げの工程でコマごとに頼めて、**渡す文もそのまま見られます**。",
        "**1枚2〜3分**かかります。断られたときは、なぜ出なかったかが残ります。",
      ],
      en: [
        "Both roughs and final art are drawn by **the Codex CLI on this machine** (no keys are held). Ask for them panel by panel in the rough / final stages — **the exact prompt is shown**.",
        "**Each takes 2–3 minutes.** If it refuses, the reason is kept.",
      ],
    },
  },
  {
    pattern: "絵|クリップ|仕上げ|art|clip|final",
    reply: {
      ja: [
        "絵は**長方形で生成して、コマの形はクリップマスクで後からかけます**。多角形のまま描かせると、断ち切りや斜めのコマで破綻するためです。",
      ],
      en: [
        "Art is **generated as a rectangle and clipped to the panel shape afterwards**. Asking for the polygon directly falls apart on bleeding and slanted panels.",
      ],
    },
  },
];

export const FALLBACK_REPLY: Paragraphs = {
  ja: [
    "そこはまだ答えを持っていません。**いまの案内役は決まった文しか返しません**。",
    "作品の中身の相談なら、左のチャットへ引き渡せます。",
  ],
  en: [
    "I do not have an answer for that. **The guide only has fixed replies for now.**",
    "If it is about the work itself, I can hand it to the chat.",
  ],
};
