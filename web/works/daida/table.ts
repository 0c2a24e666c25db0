// Fixed data of 「代打」: title, cast, cameras, weights, letters, tier plan and stored metrics.
import type { PageMetrics } from '../../model';
import type { TierPlan } from '../../layout';
import type { PanelRow } from '../rows';

export const TITLE = '代打';
export const FORMAT = '4ページ読み切り。草野球。';
export const CAST = [
  { name: 'ゴロウ', age: 48 },
  { name: 'ハルキ', age: 10 },
  { name: '若い投手', age: 22 },
] as const;

export const PANELS: readonly PanelRow[] = [
  { label: 'p1-0', shot: 'hands-close-up', angle: 'eye-level', weight: null, fx: [], reserve: [], cast: [] },
  { label: 'p1-1', shot: 'extreme-long', angle: 'eye-level', weight: 2, fx: ['low-evening-sun'], reserve: ['bottom-left'], cast: [], balloons: [{ text: '九回裏\n二死', type: 'mono', tail: null, w: 0.22 }] },
  { label: 'p1-2', shot: 'bust', angle: 'eye-level', weight: 3, fx: [], reserve: ['top-left'], cast: [{ name: 'ゴロウ', pos: 'center' }], balloons: [{ text: '一年\n座ってるだけ\nだったな', type: 'thought', tail: 'bottom-right', w: 0.3 }] },
  { label: 'p1-3', shot: 'hands-close-up', angle: 'high-angle', weight: 1, fx: [], reserve: [], cast: [{ name: 'ゴロウ', pos: 'center', expr: 'なし' }] },
  { label: 'p1-4', shot: 'medium', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [] },
  { label: 'p1-5', shot: 'bust', angle: 'low-angle', weight: 4, fx: ['thin-focus-lines'], reserve: ['top-left'], cast: [{ name: 'ゴロウ', pos: 'right' }], balloons: [{ text: 'ゴロウ！\n代打だ', type: 'shout', tail: 'top-left', w: 0.3 }] },
  { label: 'p2-1', shot: 'long', angle: 'eye-level', weight: 2, fx: [], reserve: ['left'], cast: [{ name: 'ゴロウ', pos: 'right', expr: 'なし' }], sfx: [{ text: 'ザッ', size: 0.2, rot: -5 }] },
  { label: 'p2-2', shot: 'bust', angle: 'low-angle', weight: 3, fx: ['backlight'], reserve: ['bottom-right'], cast: [{ name: '若い投手', pos: 'center' }], balloons: [{ text: '楽勝だろ', type: 'normal', tail: 'top', w: 0.24 }] },
  { label: 'p2-3', shot: 'face-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'ハルキ', pos: 'center' }] },
  { label: 'p2-4', shot: 'hands-close-up', angle: 'eye-level', weight: 1, fx: [], reserve: [], cast: [] },
  { label: 'p2-5', shot: 'medium', angle: 'eye-level', weight: 4, fx: ['low-evening-sun'], reserve: ['top-right'], cast: [{ name: 'ゴロウ', pos: 'center' }], balloons: [{ text: '一球でいい', type: 'thought', tail: 'bottom-left', w: 0.26 }] },
  { label: 'p3-1', shot: 'medium', angle: 'eye-level', weight: 3, fx: ['speed-lines'], reserve: ['top-left'], cast: [{ name: 'ゴロウ', pos: 'center' }], sfx: [{ text: 'ガッ', size: 0.26, rot: -8 }] },
  { label: 'p3-2', shot: 'hands-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: ['bottom'], cast: [], balloons: [{ text: 'ファウル', type: 'shout', tail: null, w: 0.22 }] },
  { label: 'p3-3', shot: 'long', angle: 'looking-up', weight: 3, fx: [], reserve: [], cast: [] },
  { label: 'p3-4', shot: 'feet-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'ゴロウ', pos: 'center', expr: 'なし' }] },
  { label: 'p3-5', shot: 'bust', angle: 'eye-level', weight: 2, fx: [], reserve: ['top-left'], cast: [{ name: '若い投手', pos: 'center' }], balloons: [{ text: 'しぶとい', type: 'thought', tail: 'bottom', w: 0.22 }] },
  { label: 'p3-6', shot: 'face-close-up', angle: 'eye-level', weight: 3, fx: ['dark-tone'], reserve: ['top-right'], cast: [{ name: 'ゴロウ', pos: 'center' }], balloons: [{ text: 'まだ\n終わらんぞ', type: 'spiky', tail: 'bottom-left', w: 0.28 }] },
  { label: 'p4-1', shot: 'medium', angle: 'low-angle', weight: 5, fx: ['focus-lines', 'dust-cloud'], reserve: ['bottom-left'], cast: [{ name: 'ゴロウ', pos: 'center' }], sfx: [{ text: 'ブン', size: 0.3, rot: -10 }] },
  { label: 'p4-2', shot: 'medium', angle: 'eye-level', weight: 3, fx: ['flashback'], reserve: ['top-right'], cast: [{ name: 'ゴロウ', pos: 'right' }, { name: 'ハルキ', pos: 'left' }], balloons: [{ text: '何年前だ', type: 'mono', tail: null, w: 0.24 }] },
  { label: 'p4-3', shot: 'medium', angle: 'eye-level', weight: 2, fx: [], reserve: ['left'], cast: [{ name: 'ゴロウ', pos: 'center' }] },
  { label: 'p4-4', shot: 'hands-close-up', angle: 'eye-level', weight: 1, fx: [], reserve: [], cast: [{ name: 'ゴロウ', pos: 'center', expr: 'なし' }] },
  { label: 'p4-5', shot: 'face-close-up', angle: 'low-angle', weight: 3, fx: [], reserve: ['top-left'], cast: [{ name: 'ハルキ', pos: 'center' }], balloons: [{ text: 'かっこ\nよかった', type: 'normal', tail: 'bottom-right', w: 0.3 }] },
];

export const METRICS: readonly PageMetrics[] = [
  { panels: 6, tilted: 0, deform: 0, bleed: 2, fullrun: 1, ratio: 4.3787, cov: 0.9471 },
  { panels: 5, tilted: 2, deform: 2, bleed: 2, fullrun: 1, ratio: 4.3787, cov: 0.9468 },
  { panels: 6, tilted: 2, deform: 2, bleed: 0, fullrun: 0, ratio: 2.5217, cov: 0.9379 },
  { panels: 5, tilted: 0, deform: 0, bleed: 1, fullrun: 1, ratio: 5.8972, cov: 0.9478 },
];

export const PLAN: TierPlan = {
  direction: 'rtl',
  pages: [
    {
      page: 1,
      tiers: [
        { cells: [
          { label: 'p1-1', weight: 2, bleed: ['top', 'left', 'right'], over: [{ label: 'p1-0', rect: [0.823, 0.4129, 0.177, 0.2815] }], balloons: [{ at: [0.25, 0.62] }] },
        ] },
        { cells: [
          { label: 'p1-2', weight: 3, balloons: [{ at: [0.3, 0.26] }] },
          { label: 'p1-3', weight: 1 },
          { label: 'p1-4', weight: 2 },
        ] },
        { cells: [
          { label: 'p1-5', weight: 4, bleed: ['left', 'bottom'], balloons: [{ at: [0.26, 0.24] }] },
        ] },
      ],
    },
    {
      page: 2,
      tiers: [
        { cells: [
          { label: 'p2-1', weight: 2, bleed: ['top', 'right'], sfx: [{ at: [0.3, 0.74] }] },
        ] },
        { cells: [
          { label: 'p2-2', weight: 3, balloons: [{ at: [0.74, 0.74] }] },
          { label: 'p2-3', weight: 2, vcut: 13 },
          { label: 'p2-4', weight: 1 },
        ] },
        { cells: [
          { label: 'p2-5', weight: 4, bleed: ['left', 'right', 'bottom'], balloons: [{ at: [0.76, 0.2] }] },
        ] },
      ],
    },
    {
      page: 3,
      tiers: [
        { cells: [
          { label: 'p3-1', weight: 3, vcut: 15, sfx: [{ at: [0.32, 0.3] }] },
          { label: 'p3-2', weight: 2, balloons: [{ at: [0.5, 0.76] }] },
        ] },
        { cells: [
          { label: 'p3-3', weight: 3 },
          { label: 'p3-4', weight: 2 },
          { label: 'p3-5', weight: 2, balloons: [{ at: [0.24, 0.18] }] },
        ] },
        { cells: [
          { label: 'p3-6', weight: 3, balloons: [{ at: [0.76, 0.26] }] },
        ] },
      ],
    },
    {
      page: 4,
      tiers: [
        { cells: [
          { label: 'p4-1', weight: 5, bleed: ['top', 'left', 'right'], sfx: [{ at: [0.26, 0.76] }] },
        ] },
        { cells: [
          { label: 'p4-2', weight: 3, balloons: [{ at: [0.78, 0.22] }] },
        ] },
        { cells: [
          { label: 'p4-3', weight: 2 },
          { label: 'p4-4', weight: 1 },
          { label: 'p4-5', weight: 3, balloons: [{ at: [0.28, 0.26] }] },
        ] },
      ],
    },
  ],
};

// Prose rows given word for word.
export const SCOREBOARD_BG = '手書きのスコアボード、9対8、回の欄に×印';
export const CALLED_EXPR = '目を見開いて顔を上げる';
export const CALLED_POSE = 'ベンチから腰を浮かせる';
export const HARUKI_FEATURES = '10歳の少年。真っ黒な短髪で後頭部に寝癖がひとつ跳ねている。大きな丸い目。細身で小柄。白いTシャツに紺の半ズボン、大きすぎるグラブを抱えている';
export const LAST_PAGE_NOTE = '空振りで落として、薄い回想を挟み、最後の一言で返す';
