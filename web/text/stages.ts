import type { Language, TextPair } from '../model';
import { inLang } from './table';

export type StageId = 'story' | 'beats' | 'tree' | 'layout' | 'check' | 'rough' | 'letter' | 'final' | 'press';

/** What the stage pane and the page renderer show on a stage. */
export type ViewKind = 'doc' | 'tree' | 'frames' | 'check' | 'art' | 'letter' | 'press';

export interface Stage {
  readonly id: StageId;
  readonly name: TextPair;
  /** Holds **bold** runs, drawn by InlineText. */
  readonly note: TextPair;
  readonly view: ViewKind;
}

/** In tab order; the tabs count positions from 1. */
export const STAGES: readonly Stage[] = [
  {
    id: 'story',
    name: { ja: "原作", en: "Source" },
    note: {
      ja: "話・登場人物・決めごと。**ここはまだ漫画ではない** — コマも大きさも決めない。",
      en: "Story, cast, ground rules. **Not comics yet** — no panels, no sizes.",
    },
    view: 'doc',
  },
  {
    id: 'beats',
    name: { ja: "ページ割り", en: "Page plan" },
    note: {
      ja: "ページの役目と**最後のコマ（めくりの引き）**を決める。",
      en: "What each page is for, and **the last panel that pulls the turn**.",
    },
    view: 'doc',
  },
  {
    id: 'tree',
    name: { ja: "分割木", en: "Split tree" },
    note: {
      ja: "コマごとに**重要度 weight 1〜5**とカメラ・人物・背景・セリフ。**大きさは weight から出る**。",
      en: "Per panel: **weight 1–5**, camera, cast, background, lines. **Size follows weight**.",
    },
    view: 'tree',
  },
  {
    id: 'layout',
    name: { ja: "コマ割り", en: "Panels" },
    note: {
      ja: "多角形にしたもの。**枠だけにして絵に頼らず**テンポと強弱を見る。",
      en: "The polygons. **Frames only** — judge rhythm without leaning on the art.",
    },
    view: 'frames',
  },
  {
    id: 'check',
    name: { ja: "検査", en: "Check" },
    note: {
      ja: "機械的に測る工程。**通っても良いページとは限らない** — そこは作者の判断。",
      en: "Measured by machine. **Passing is not the same as good** — that call is the author's.",
    },
    view: 'check',
  },
  {
    id: 'rough',
    name: { ja: "ラフ", en: "Rough" },
    note: {
      ja: "判断のためのラフ絵。**ここで捨てれば仕上げの絵を無駄にしない**。",
      en: "Roughs to judge from. **Throwing one out here costs no finished art**.",
    },
    view: 'art',
  },
  {
    id: 'letter',
    name: { ja: "写植", en: "Lettering" },
    note: {
      ja: "フキダシを紙面の上で動かして直す工程。**打つたびに箱が決まり直す**。",
      en: "Move balloons on the page. **The box is recomputed on every keystroke**.",
    },
    view: 'letter',
  },
  {
    id: 'final',
    name: { ja: "仕上げ", en: "Final art" },
    note: {
      ja: "本番の絵。**絵は長方形で生成し、コマの形はクリップマスクで後からかける**。",
      en: "Final art. **Generated as rectangles; the panel shape is clipped on afterwards**.",
    },
    view: 'art',
  },
  {
    id: 'press',
    name: { ja: "入稿", en: "Press" },
    note: {
      ja: "仕上がりの外へ塗り足し（既定 3mm）を**4辺すべて**に足した状態。断裁のズレを吸収する。",
      en: "The trim size with bleed (3mm by default) on **all four sides**, to absorb trimming drift.",
    },
    view: 'press',
  },
];

export const OPENING_STAGE: StageId = 'layout';

/** Exact ids only: "Check" or "" is no stage. */
export function stageOf(id: string): Stage | undefined {
  return STAGES.find((stage) => stage.id === id);
}

export function isStageId(id: string): id is StageId {
  return stageOf(id) !== undefined;
}

export function stageName(id: StageId, lang: Language): string {
  const stage = stageOf(id);
  return stage ? inLang(stage.name, lang) : id;
}
