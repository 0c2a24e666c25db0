// A small work shared by the art tests.
import type { Panel, Work } from '../model';

export const KEN = '0190a1b2-c3d4-7e5f-8a6b-7c8d9e0f1a2b';

const base = (label: string, extra: Partial<Panel>): Panel => ({
  id: `id-${label}`,
  label,
  camera: { shot: 'bust', angle: 'low-angle' },
  weight: 3,
  poly: [
    [0, 0],
    [1, 0],
    [1, 0.5],
    [0, 0.5],
  ],
  ...extra,
});

export const work: Work = {
  id: '0190a1b2-c3d4-7e5f-8a6b-000000000001',
  meta: { title: 't', pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', style: 'Ink, screentone, clean lines.' },
  characters: [
    { id: KEN, name: 'ケン', features: '黒髪の短髪、野球帽' },
    { id: 'unused', name: '誰か', features: 'なし' },
  ],
  pages: [
    {
      page: 1,
      note: '',
      metrics: { panels: 2, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 1, cov: 1 },
      panels: [
        base('p1-1', {}),
        base('p1-2', {
          chars: [
            { ref: KEN, pos: 'right', expr: '驚き', pose: '' },
            { ref: 'ghost', pos: 'left', expr: 'なし', pose: 'バットを構える' },
          ],
          bg: '河川敷のグラウンド',
          fx: ['focus-lines', 'dust-cloud'],
          reserve: ['top-left', 'bottom'],
          poly: [
            [0.1, 0.1],
            [0.6, 0.1],
            [0.6, 0.3],
            [0.35, 0.35],
            [0.1, 0.35],
          ],
        }),
      ],
    },
    {
      page: 2,
      note: '',
      metrics: { panels: 1, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 1, cov: 1 },
      panels: [base('p2-1', { camera: { shot: 'long', angle: 'high-angle' }, bg: '', reserve: ['top-right'] })],
    },
  ],
};
