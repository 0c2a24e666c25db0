import { describe, expect, it } from 'vitest';
import type { Issue } from './issues';
import { issuePanels } from './issues';
import { MESSAGES } from './message-table';
import { issueMessage } from './messages';

// One issue of every code with its full text in both languages.
const CASES: Array<[Issue, string, string, string]> = [
  [{"code": "single-panel"}, 'rtl', "1ページ1コマは原則禁止", "One panel per page is not allowed as a rule"],
  [{"code": "panels-too-few", "panels": 4}, 'rtl', "4コマは少ない（基本は 5〜6、5〜8コマ）", "4 panels is few (5–6 is usual, 5–8 overall)"],
  [{"code": "panels-too-many", "panels": 9}, 'rtl', "9コマは多い（基本は 5〜6、5〜8コマ）", "9 panels is many (5–6 is usual, 5–8 overall)"],
  [{"code": "fullwidth-run", "run": 3}, 'rtl', "全幅コマが 3 連続（横縞の積み重ね。縦の分割を入れる）", "3 full-width panels in a row (stacked bands — add a vertical cut)"],
  [{"code": "stacking-order", "lower": "p1-0", "upper": "p1-1"}, 'rtl', "p1-1 が p1-0 の上に乗っているのに、読み順では後になっている — 重なっているコマは上にあるものが先", "p1-1 sits on top of p1-0 but is read later — the panel on top is read first"],
  [{"code": "coverage-low", "coverage": 0.815}, 'rtl', "基本枠の被覆率 82% — コマが紙面を埋めていない（ガターは細い隙間であって空白ではない）", "Panels cover 82% of the plate — they do not fill the page (a gutter is a thin gap, not empty space)"],
  [{"code": "coverage-high", "coverage": 0.9912}, 'rtl', "基本枠の被覆率 99% — コマ間の隙間が無さすぎる", "Panels cover 99% of the plate — almost no gutter left"],
  [{"code": "panel-absent", "panel": "p2-3"}, 'rtl', "p2-3: 紙面に一切出ていない", "p2-3: does not appear at all"],
  [{"code": "panel-covered", "panel": "p1-2", "hidden": 0.15, "severity": "partly"}, 'rtl', "p1-2: 15% がほかのコマに覆われている（欠け）", "p1-2: 15% is covered by other panels (clipped)"],
  [{"code": "covered-panels-many", "covered": 3}, 'rtl', "覆われているコマが 3 枚 — 小コマを乗せる演出は実物にもあるが、多すぎると読み順が崩れる", "3 panels are covered — inset panels are real, but too many break the reading order"],
  [{"code": "panel-too-short", "panel": "p1-4", "heightMm": 12.5}, 'rtl', "p1-4: 高さ 13mm は細すぎる（最低 20mm）", "p1-4: 13mm tall is too thin (20mm at least)"],
  [{"code": "panel-too-short-for-balloon", "panel": "p1-4", "heightMm": 38.49}, 'rtl', "p1-4: セリフ入りで高さ 38mm（最低 42mm）", "p1-4: 38mm tall with a balloon in it (42mm at least)"],
  [{"code": "shot-too-narrow", "panel": "p1-3", "widthMm": 30.2, "needMm": 34.1, "shot": "bust", "angle": "low-angle"}, 'rtl', "p1-3: 「バストアップ・あおり」に幅 30mm は狭い（この画面サイズは 34mm 以上欲しい）", "p1-3: 30mm is narrow for \"Bust shot · Low angle\" (this shot wants 34mm or more)"],
  [{"code": "deform-too-many", "deform": 4}, 'rtl', "変形コマが 4 コマ（上限 3）— 多用すると読みづらい。ここぞという場面に絞る", "4 deformed panels (3 at most) — too many make the page hard to read; save them for the moments that need them"],
  [{"code": "tilt-not-shared", "tilts": [{"panel": "p1-1", "tilt": 13.4}, {"panel": "p1-2", "tilt": 7.5}]}, 'rtl', "斜めの辺が隣のコマと共有されていない: p1-1(13°)、p1-2(8°) — 斜めは分割線なので、線の両側のコマが同じ線に乗る", "A slanted edge is not shared with the neighbouring panel: p1-1 (13°), p1-2 (8°) — a slant is a cut, so the panels on both sides sit on the same line"],
  [{"code": "frameless-alone", "panel": "p1-5"}, 'rtl', "p1-5: 枠線なしが単独で使われている — 枠線を消すのは四角の連なりなどを目立たせるため。連なりの直前か直後でないなら枠線を引く", "p1-5: a frameless panel stands alone — dropping the frame is for setting off a run of square panels; draw the frame unless it sits next to such a run"],
  [{"code": "frameless-with-layers", "panel": "p1-5"}, 'rtl', "p1-5: 枠線のないコマに小コマを重ねている — どこまでが1つのコマか読めない。親コマに枠線を引く", "p1-5: an inset panel sits on a frameless panel — there is no telling where one panel ends; draw the outer frame"],
  [{"code": "layer-rect-invalid", "panel": "p1-2", "index": 0, "rect": [0, 0, 0, 1]}, 'rtl', "p1-2: layers[0] の rect が不正（[0, 0, 0, 1]）", "p1-2: layers[0] has an invalid rect ([0, 0, 0, 1])"],
  [{"code": "layer-out-of-panel", "panel": "p1-2", "index": 1, "rect": [0, 0, 1.2, 1]}, 'rtl', "p1-2: layers[1] がコマの外に出ている（rect=[0, 0, 1.2, 1]）— レイヤーはコマの内側を 0–1 で指す", "p1-2: layers[1] reaches outside the panel (rect=[0, 0, 1.2, 1]) — a layer addresses the inside of its panel as 0–1"],
  [{"code": "bleed-balloon-outside", "panel": "p1-1", "text": "はみ出したセリフです"}, 'rtl', "p1-1: 断ち切りコマのセリフ「はみ出したセ」が版面の外 — 印刷で切れる。セリフは内枠に収める", "p1-1: the line \"はみ出したセ\" in a bleeding panel sits outside the plate — it will be trimmed off; keep lines inside"],
  [{"code": "bleed-to-gutter", "panel": "p1-1", "side": "right"}, 'rtl', "p1-1: ノド側（右）へ断ち切っている — 綴じ際は開いても見えにくい。断ち切るなら小口側へ", "p1-1: bleeds into the gutter (right) — the binding edge stays hard to see; bleed towards the outer edge"],
  [{"code": "junction-crowded", "at": [0.5, 0.125], "corners": 4}, 'rtl', "(0.50,0.13) に 4 コマの角が集まっている（十字のコマ割りは読み順が分かりにくい）", "4 panel corners meet at (0.50,0.13) (a crossroads makes the reading order unclear)"],
  [{"code": "tier-border-tilted"}, 'rtl', "段の境界（横線）が傾いている — 横線は次の段へ降りる合図なので水平に保つ。斜めは縦の分割線で作る", "A tier border (horizontal line) is tilted — that line says 'drop to the next tier', so keep it level; make slants with vertical cuts"],
  [{"code": "vcuts-aligned", "pairs": 2}, 'rtl', "段をまたいで縦の分割線が揃っている箇所が 2 組 — 横に進むのか下に降りるのか迷う。段ごとに縦線をずらす", "2 vertical cuts line up across tiers — the reader cannot tell whether to go across or down; offset them tier by tier"],
  [{"code": "balloon-without-reserve", "panel": "p1-3"}, 'rtl', "p1-3: フキダシがあるのに reserve が無い — 絵を空ける領域を指定しないと、人物の顔にフキダシが乗る", "p1-3: has balloons but no reserved area — without one the balloon lands on a character's face"],
  [{"code": "area-ratio-flat", "ratio": 1.0449}, 'rtl', "最大コマ/中央値 = 1.04 — このページはコマの大小差がほぼ無い（1.1 以上）", "largest / median = 1.04 — the panels on this page are all much the same size (1.1 or more)"],
  [{"code": "biggest-is-wide", "panel": "p1-1", "shot": "long", "angle": "eye-level"}, 'rtl', "p1-1: 最大コマが引きの画面（ロング・水平）— 大ゴマは寄り、小ゴマは引きが原則", "p1-1: the largest panel is a wide shot (Long shot · Eye level) — big panels go close, small panels go wide"],
  [{"code": "reading-order-back", "from": "p1-2", "to": "p1-3"}, 'rtl', "p1-2 → p1-3: 読み順が右上へ逆行", "p1-2 → p1-3: the reading order runs back towards the top right"],
  [{"code": "reading-order-back", "from": "p1-2", "to": "p1-3"}, 'ltr', "p1-2 → p1-3: 読み順が左上へ逆行", "p1-2 → p1-3: the reading order runs back towards the top left"],
  [{"code": "template-last-panel", "pages": 3, "total": 4}, 'rtl', "3/4 ページで「最下段＝全幅・断ち切り・最大コマ」になっている — テンプレ。断ち切りの位置も最大コマの位置もページごとに変わるもの", "3 of 4 pages end with a full-width, bleeding, largest panel — that is a template; both the bleed and the biggest panel should move page to page"],
  [{"code": "same-tier-shape", "shape": [2, 3, 2]}, 'rtl', "全ページが同じ段構成 (2, 3, 2) — ページごとに割り方を変える", "Every page has the same tier shape (2, 3, 2) — vary it page to page"],
  [{"code": "no-deform-at-all"}, 'rtl', "全ページで変形コマが 0 — 動きや不安定さの場面では斜めを使う（毎ページでなくてよい）", "Not one deformed panel in the whole work — use a slant where there is movement or unease (not on every page)"],
  [{"code": "no-bleed-at-all"}, 'rtl', "全ページで断ち切りが 0 — 見せゴマや場面転換で 1〜2 コマは断ち切る", "Not one bleeding panel in the whole work — let 1–2 bleed on a showpiece or a scene change"],
  [{"code": "area-ratio-flat-doc", "median": 1.3}, 'rtl', "大小差の中央値が 1.30 — 全体に平板（実物の作品で 1.45 未満は下位5%）", "The median size ratio is 1.30 — flat throughout (below 1.45 is the bottom 5% of real work)"],
];

describe('issueMessage', () => {
  it('covers every message of the table', () => {
    const keys = CASES.map(([issue, dir]) => (issue.code === 'reading-order-back' ? `${issue.code}-${dir}` : issue.code));
    expect(new Set(keys)).toEqual(new Set(Object.keys(MESSAGES)));
  });

  it.each(CASES)('%j (%s) reads in Japanese and English', (issue, direction, ja, en) => {
    expect(issueMessage(issue, direction, 'ja')).toBe(ja);
    expect(issueMessage(issue, direction, 'en')).toBe(en);
  });

  it('uses the right-bound wording without a direction', () => {
    const issue: Issue = { code: 'reading-order-back', from: 'p1-1', to: 'p1-2' };
    expect(issueMessage(issue, undefined, 'en')).toBe(issueMessage(issue, 'rtl', 'en'));
    expect(issueMessage(issue, 'anything', 'ja')).toContain('右上');
  });

  it.each([
    [0.125, '13'],
    [0.5, '50'],
    [0.999, '100'],
  ])('writes hidden %f as %s%%', (hidden, text) => {
    const msg = issueMessage({ code: 'panel-covered', panel: 'p1-1', hidden, severity: 'gone' }, 'rtl', 'en');
    expect(msg).toBe(`p1-1: ${text}% is covered by other panels (gone)`);
  });

  it.each([
    [[3], '(3,)'],
    [[], '()'],
  ])('writes the tier shape %j as %s', (shape, text) => {
    expect(issueMessage({ code: 'same-tier-shape', shape }, 'rtl', 'en')).toContain(` ${text} `);
  });

  it('keeps balloon text as plain text, never as placeholders or markup', () => {
    const msg = issueMessage({ code: 'bleed-balloon-outside', panel: 'p1-1', text: '{x}$&<b>' }, 'rtl', 'en');
    expect(msg).toContain('"{x}$&<" in a bleeding panel');
  });

  // One pass: a balloon reading "{code}" names a field of the issue, yet stays as written.
  it.each(['ja', 'en'] as const)('fills placeholders in one pass (%s)', (lang) => {
    const msg = issueMessage({ code: 'bleed-balloon-outside', panel: 'p1-1', text: '{code}' }, 'rtl', lang);
    expect(msg).toContain('{code}');
    expect(msg).not.toContain('bleed-balloon-outside');
  });

  it('cuts the balloon text at 6 UTF-16 units', () => {
    const msg = issueMessage({ code: 'bleed-balloon-outside', panel: 'p1-1', text: 'abcdefgh' }, 'rtl', 'ja');
    expect(msg).toContain('「abcdef」');
  });
});

describe('issuePanels', () => {
  it.each<[Issue, string[]]>([
    [{ code: 'panel-absent', panel: 'p1-2' }, ['p1-2']],
    [{ code: 'biggest-is-wide', panel: 'p1-1', shot: 'long', angle: 'eye-level' }, ['p1-1']],
    [{ code: 'stacking-order', lower: 'p1-0', upper: 'p1-1' }, ['p1-0', 'p1-1']],
    [{ code: 'reading-order-back', from: 'p1-3', to: 'p1-4' }, ['p1-3', 'p1-4']],
    [{ code: 'tilt-not-shared', tilts: [{ panel: 'p1-2', tilt: 9 }, { panel: 'p1-1', tilt: 7 }] }, ['p1-2', 'p1-1']],
    [{ code: 'junction-crowded', at: [0.5, 0.5], corners: 4 }, []],
    [{ code: 'template-last-panel', pages: 3, total: 4 }, []],
    [{ code: 'coverage-low', coverage: 0.7 }, []],
  ])('%j names %j', (issue, labels) => {
    expect(issuePanels(issue)).toEqual(labels);
  });
});
