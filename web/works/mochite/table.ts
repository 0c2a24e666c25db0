// Fixed data of 「持ち手」: title, cast, cameras, weights, letters, tier plan and stored metrics.
import type { PageMetrics } from '../../model';
import type { TierPlan } from '../../layout';
import type { PanelRow } from '../rows';

export const TITLE = '持ち手';
export const FORMAT = '4ページ読み切り。傘の修理を待つ祖母と孫。';
export const CAST = [
  { name: 'フミ', age: 72 },
  { name: 'ナツ', age: 19 },
  { name: '修理屋', age: 55 },
] as const;

export const PANELS: readonly PanelRow[] = [
  { label: 'p1-1', shot: 'long', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }, { name: '修理屋', pos: 'center' }] },
  { label: 'p1-2', shot: 'chest-close-up', angle: 'eye-level', weight: 1, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p1-3', shot: 'hands-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: ['top-right'], cast: [{ name: '修理屋', pos: 'center' }], balloons: [{ text: '留め具を替えれば\n使えますよ', type: 'normal', tail: 'top-left' }] },
  { label: 'p1-4', shot: 'bust', angle: 'eye-level', weight: 3, fx: [], reserve: ['top-right'], cast: [{ name: 'ナツ', pos: 'left' }], balloons: [{ text: 'おばあちゃん、\n一人なら、もっと\n小さいのでもいいのに', type: 'normal', tail: 'bottom-left' }] },
  { label: 'p1-5', shot: 'bust', angle: 'eye-level', weight: 4, fx: [], reserve: ['top-left'], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }], balloons: [{ text: 'あんたを迎えに\n行くとき、これが\nよかったの', type: 'normal', tail: 'bottom-right' }] },
  { label: 'p1-6', shot: 'hands-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: ['top-right'], cast: [{ name: 'ナツ', pos: 'left' }], balloons: [{ text: 'ランドセルも\n入ったもんね', type: 'normal', tail: 'top-left' }] },
  { label: 'p2-1', shot: 'bust', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'center' }] },
  { label: 'p2-2', shot: 'feet-close-up', angle: 'eye-level', weight: 1, fx: [], reserve: [], cast: [{ name: 'ナツ', pos: 'center' }] },
  { label: 'p2-3', shot: 'hands-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: '修理屋', pos: 'center' }] },
  { label: 'p2-4', shot: 'bust', angle: 'eye-level', weight: 3, fx: [], reserve: ['top-right'], cast: [{ name: '修理屋', pos: 'left' }], balloons: [{ text: 'どうぞ。\n二人で入ってみて', type: 'normal', tail: 'bottom-left' }] },
  { label: 'p2-5', shot: 'medium', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p2-6', shot: 'bust', angle: 'eye-level', weight: 4, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p3-1', shot: 'bust', angle: 'eye-level', weight: 4, fx: [], reserve: ['top-right'], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }], balloons: [{ text: '雨、入ってない？', type: 'normal', tail: 'bottom-left' }] },
  { label: 'p3-2', shot: 'hands-close-up', angle: 'eye-level', weight: 3, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p3-3', shot: 'chest-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'ナツ', pos: 'left' }] },
  { label: 'p3-4', shot: 'hands-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: ['top-right'], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }], balloons: [{ text: 'こっち、貸して', type: 'normal', tail: 'bottom-left' }] },
  { label: 'p3-5', shot: 'bust', angle: 'eye-level', weight: 3, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p4-1', shot: 'medium', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }, { name: '修理屋', pos: 'center' }] },
  { label: 'p4-2', shot: 'medium', angle: 'eye-level', weight: 1, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p4-3', shot: 'bust', angle: 'eye-level', weight: 3, fx: [], reserve: ['top-right'], cast: [{ name: 'ナツ', pos: 'left' }, { name: 'フミ', pos: 'right' }], balloons: [{ text: '雨、入ってない？', type: 'normal', tail: 'bottom-left' }] },
  { label: 'p4-4', shot: 'chest-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: ['top-right'], cast: [{ name: 'フミ', pos: 'center' }], balloons: [{ text: 'もうちょっと、\nそっち', type: 'normal', tail: 'top-left' }] },
  { label: 'p4-5', shot: 'hands-close-up', angle: 'eye-level', weight: 2, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
  { label: 'p4-6', shot: 'bust', angle: 'eye-level', weight: 4, fx: [], reserve: [], cast: [{ name: 'フミ', pos: 'right' }, { name: 'ナツ', pos: 'left' }] },
];

export const METRICS: readonly PageMetrics[] = [
  { panels: 6, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 2, cov: 0.9383 },
  { panels: 6, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 3.5859, cov: 0.9412 },
  { panels: 5, tilted: 0, deform: 2, bleed: 1, fullrun: 1, ratio: 3.38, cov: 0.9413 },
  { panels: 6, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 3.5859, cov: 0.94 },
];

export const PLAN: TierPlan = {
  direction: 'rtl',
  pages: [
    {
      page: 1,
      tiers: [
        { cells: [
          { label: 'p1-1', weight: 2 },
          { label: 'p1-2', weight: 1 },
        ] },
        { cells: [
          { label: 'p1-3', weight: 2, balloons: [{ at: [0.77, 0.34] }] },
          { label: 'p1-4', weight: 3, balloons: [{ at: [0.76, 0.37] }] },
        ] },
        { cells: [
          { label: 'p1-5', weight: 4, balloons: [{ at: [0.25, 0.31] }] },
          { label: 'p1-6', weight: 2, balloons: [{ at: [0.67, 0.31] }] },
        ] },
      ],
    },
    {
      page: 2,
      tiers: [
        { cells: [
          { label: 'p2-1', weight: 2 },
          { label: 'p2-2', weight: 1 },
          { label: 'p2-3', weight: 2 },
        ] },
        { cells: [
          { label: 'p2-4', weight: 3, balloons: [{ at: [0.77, 0.28] }] },
          { label: 'p2-5', weight: 2 },
        ] },
        { cells: [
          { label: 'p2-6', weight: 4 },
        ] },
      ],
    },
    {
      page: 3,
      tiers: [
        { cells: [
          { label: 'p3-1', weight: 4, bleed: ['top', 'left'], balloons: [{ at: [0.76, 0.28] }] },
        ] },
        { cells: [
          { label: 'p3-2', weight: 3 },
          { label: 'p3-3', weight: 2 },
        ] },
        { cells: [
          { label: 'p3-4', weight: 2, vcut: 6, balloons: [{ at: [0.76, 0.27] }] },
          { label: 'p3-5', weight: 3 },
        ] },
      ],
    },
    {
      page: 4,
      tiers: [
        { cells: [
          { label: 'p4-1', weight: 2 },
          { label: 'p4-2', weight: 1 },
        ] },
        { cells: [
          { label: 'p4-3', weight: 3, balloons: [{ at: [0.76, 0.29] }] },
          { label: 'p4-4', weight: 2, balloons: [{ at: [0.73, 0.31] }] },
          { label: 'p4-5', weight: 2 },
        ] },
        { cells: [
          { label: 'p4-6', weight: 4 },
        ] },
      ],
    },
  ],
};
