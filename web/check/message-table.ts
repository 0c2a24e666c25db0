// Issue message texts by code, Japanese and English, with {name} placeholders.
import type { TextPair } from '../model';
import type { IssueCode } from './issues';

type MessageKey = Exclude<IssueCode, 'reading-order-back'> | 'reading-order-back-rtl' | 'reading-order-back-ltr';

export const MESSAGES: Readonly<Record<MessageKey, TextPair>> = {
  'single-panel': {
    ja: "1ページ1コマは原則禁止",
    en: "One panel per page is not allowed as a rule",
  },
  'panels-too-few': {
    ja: "{panels}コマは少ない（基本は 5〜6、5〜8コマ）",
    en: "{panels} panels is few (5–6 is usual, 5–8 overall)",
  },
  'panels-too-many': {
    ja: "{panels}コマは多い（基本は 5〜6、5〜8コマ）",
    en: "{panels} panels is many (5–6 is usual, 5–8 overall)",
  },
  'fullwidth-run': {
    ja: "全幅コマが {run} 連続（横縞の積み重ね。縦の分割を入れる）",
    en: "{run} full-width panels in a row (stacked bands — add a vertical cut)",
  },
  'stacking-order': {
    ja: "{upper} が {lower} の上に乗っているのに、読み順では後になっている — 重なっているコマは上にあるものが先",
    en: "{upper} sits on top of {lower} but is read later — the panel on top is read first",
  },
  'coverage-low': {
    ja: "基本枠の被覆率 {coverage}% — コマが紙面を埋めていない（ガターは細い隙間であって空白ではない）",
    en: "Panels cover {coverage}% of the plate — they do not fill the page (a gutter is a thin gap, not empty space)",
  },
  'coverage-high': {
    ja: "基本枠の被覆率 {coverage}% — コマ間の隙間が無さすぎる",
    en: "Panels cover {coverage}% of the plate — almost no gutter left",
  },
  'panel-absent': {
    ja: "{panel}: 紙面に一切出ていない",
    en: "{panel}: does not appear at all",
  },
  'panel-covered': {
    ja: "{panel}: {hidden}% がほかのコマに覆われている（{severity}）",
    en: "{panel}: {hidden}% is covered by other panels ({severity})",
  },
  'covered-panels-many': {
    ja: "覆われているコマが {covered} 枚 — 小コマを乗せる演出は実物にもあるが、多すぎると読み順が崩れる",
    en: "{covered} panels are covered — inset panels are real, but too many break the reading order",
  },
  'panel-too-short': {
    ja: "{panel}: 高さ {heightMm}mm は細すぎる（最低 20mm）",
    en: "{panel}: {heightMm}mm tall is too thin (20mm at least)",
  },
  'panel-too-short-for-balloon': {
    ja: "{panel}: セリフ入りで高さ {heightMm}mm（最低 42mm）",
    en: "{panel}: {heightMm}mm tall with a balloon in it (42mm at least)",
  },
  'shot-too-narrow': {
    ja: "{panel}: 「{camera}」に幅 {widthMm}mm は狭い（この画面サイズは {needMm}mm 以上欲しい）",
    en: "{panel}: {widthMm}mm is narrow for \"{camera}\" (this shot wants {needMm}mm or more)",
  },
  'deform-too-many': {
    ja: "変形コマが {deform} コマ（上限 3）— 多用すると読みづらい。ここぞという場面に絞る",
    en: "{deform} deformed panels (3 at most) — too many make the page hard to read; save them for the moments that need them",
  },
  'tilt-not-shared': {
    ja: "斜めの辺が隣のコマと共有されていない: {entries} — 斜めは分割線なので、線の両側のコマが同じ線に乗る",
    en: "A slanted edge is not shared with the neighbouring panel: {entries} — a slant is a cut, so the panels on both sides sit on the same line",
  },
  'frameless-alone': {
    ja: "{panel}: 枠線なしが単独で使われている — 枠線を消すのは四角の連なりなどを目立たせるため。連なりの直前か直後でないなら枠線を引く",
    en: "{panel}: a frameless panel stands alone — dropping the frame is for setting off a run of square panels; draw the frame unless it sits next to such a run",
  },
  'frameless-with-layers': {
    ja: "{panel}: 枠線のないコマに小コマを重ねている — どこまでが1つのコマか読めない。親コマに枠線を引く",
    en: "{panel}: an inset panel sits on a frameless panel — there is no telling where one panel ends; draw the outer frame",
  },
  'layer-rect-invalid': {
    ja: "{panel}: layers[{index}] の rect が不正（{rect}）",
    en: "{panel}: layers[{index}] has an invalid rect ({rect})",
  },
  'layer-out-of-panel': {
    ja: "{panel}: layers[{index}] がコマの外に出ている（rect={rect}）— レイヤーはコマの内側を 0–1 で指す",
    en: "{panel}: layers[{index}] reaches outside the panel (rect={rect}) — a layer addresses the inside of its panel as 0–1",
  },
  'bleed-balloon-outside': {
    ja: "{panel}: 断ち切りコマのセリフ「{text}」が版面の外 — 印刷で切れる。セリフは内枠に収める",
    en: "{panel}: the line \"{text}\" in a bleeding panel sits outside the plate — it will be trimmed off; keep lines inside",
  },
  'bleed-to-gutter': {
    ja: "{panel}: ノド側（{side}）へ断ち切っている — 綴じ際は開いても見えにくい。断ち切るなら小口側へ",
    en: "{panel}: bleeds into the gutter ({side}) — the binding edge stays hard to see; bleed towards the outer edge",
  },
  'junction-crowded': {
    ja: "({x},{y}) に {corners} コマの角が集まっている（十字のコマ割りは読み順が分かりにくい）",
    en: "{corners} panel corners meet at ({x},{y}) (a crossroads makes the reading order unclear)",
  },
  'tier-border-tilted': {
    ja: "段の境界（横線）が傾いている — 横線は次の段へ降りる合図なので水平に保つ。斜めは縦の分割線で作る",
    en: "A tier border (horizontal line) is tilted — that line says 'drop to the next tier', so keep it level; make slants with vertical cuts",
  },
  'vcuts-aligned': {
    ja: "段をまたいで縦の分割線が揃っている箇所が {pairs} 組 — 横に進むのか下に降りるのか迷う。段ごとに縦線をずらす",
    en: "{pairs} vertical cuts line up across tiers — the reader cannot tell whether to go across or down; offset them tier by tier",
  },
  'balloon-without-reserve': {
    ja: "{panel}: フキダシがあるのに reserve が無い — 絵を空ける領域を指定しないと、人物の顔にフキダシが乗る",
    en: "{panel}: has balloons but no reserved area — without one the balloon lands on a character's face",
  },
  'area-ratio-flat': {
    ja: "最大コマ/中央値 = {ratio} — このページはコマの大小差がほぼ無い（1.1 以上）",
    en: "largest / median = {ratio} — the panels on this page are all much the same size (1.1 or more)",
  },
  'biggest-is-wide': {
    ja: "{panel}: 最大コマが引きの画面（{camera}）— 大ゴマは寄り、小ゴマは引きが原則",
    en: "{panel}: the largest panel is a wide shot ({camera}) — big panels go close, small panels go wide",
  },
  'reading-order-back-rtl': {
    ja: "{from} → {to}: 読み順が右上へ逆行",
    en: "{from} → {to}: the reading order runs back towards the top right",
  },
  'reading-order-back-ltr': {
    ja: "{from} → {to}: 読み順が左上へ逆行",
    en: "{from} → {to}: the reading order runs back towards the top left",
  },
  'template-last-panel': {
    ja: "{pages}/{total} ページで「最下段＝全幅・断ち切り・最大コマ」になっている — テンプレ。断ち切りの位置も最大コマの位置もページごとに変わるもの",
    en: "{pages} of {total} pages end with a full-width, bleeding, largest panel — that is a template; both the bleed and the biggest panel should move page to page",
  },
  'same-tier-shape': {
    ja: "全ページが同じ段構成 {shape} — ページごとに割り方を変える",
    en: "Every page has the same tier shape {shape} — vary it page to page",
  },
  'no-deform-at-all': {
    ja: "全ページで変形コマが 0 — 動きや不安定さの場面では斜めを使う（毎ページでなくてよい）",
    en: "Not one deformed panel in the whole work — use a slant where there is movement or unease (not on every page)",
  },
  'no-bleed-at-all': {
    ja: "全ページで断ち切りが 0 — 見せゴマや場面転換で 1〜2 コマは断ち切る",
    en: "Not one bleeding panel in the whole work — let 1–2 bleed on a showpiece or a scene change",
  },
  'area-ratio-flat-doc': {
    ja: "大小差の中央値が {median} — 全体に平板（実物の作品で 1.45 未満は下位5%）",
    en: "The median size ratio is {median} — flat throughout (below 1.45 is the bottom 5% of real work)",
  },
};
