import { describe, expect, it } from 'vitest';
import type { Page, Panel, Work } from '../model';
import { LayoutMismatchError } from './errors';
import { mergeLayout } from './merge';
import type { TierPlan, TierPlanPage } from './types';

const panel = (label: string, extra: Partial<Panel> = {}): Panel => ({
  id: `id-${label}`,
  label,
  camera: { shot: 'medium', angle: 'eye-level' },
  weight: 2,
  poly: [],
  ...extra,
});
const page = (n: number, panels: Panel[]): Page => ({
  page: n,
  note: '',
  panels,
  metrics: { panels: panels.length, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 1, cov: 1 },
});
const work = (pages: Page[]): Work => ({
  id: 'w',
  meta: { title: 't', pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', bleedMm: 3, style: '' },
  characters: [],
  pages,
});
const planPage = (n: number, labels: string[], anchors = 1): TierPlanPage => ({
  page: n,
  tiers: [{ cells: labels.map((label) => ({ label, balloons: Array(anchors).fill({ at: [0.5, 0.5] }) })) }],
});
const labels = (n: number, count: number) => Array.from({ length: count }, (_, k) => `p${n}-${k + 1}`);
const balloon = { text: 'x', at: [0, 0] as const, type: 'normal' as const, tail: null };
const sfx = { text: 'ザッ', at: [0, 0] as const };

describe('mergeLayout errors', () => {
  const fourPages = work([1, 2, 3, 4].map((n) => page(n, [panel(`p${n}-1`)])));
  it.each<[string, Work, TierPlan, string]>([
    ['page count', fourPages, { pages: [1, 2, 3].map((n) => planPage(n, [`p${n}-1`])) },
      '分割木は3ページ、ネームは4ページ'],
    ['panel count', work([page(1, [panel('p1-1')]), page(2, labels(2, 6).map((l) => panel(l)))]),
      { pages: [planPage(1, ['p1-1']), planPage(2, labels(2, 5))] }, 'P.2: 分割木は5コマ、ネームは6コマ'],
    ['swapped labels', work([page(1, [panel('p1-1'), panel('p1-2')])]),
      { pages: [planPage(1, ['p1-2', 'p1-1'])] }, 'P.1 の1コマ目: 分割木は p1-2、ネームは p1-1'],
    ['balloon anchors', work([page(1, [panel('p1-1'), panel('p1-2', { balloons: [balloon, balloon] })])]),
      { pages: [planPage(1, ['p1-1', 'p1-2'])] }, 'p1-2: 分割木にセリフの位置が足りない'],
    ['sfx anchors', work([page(1, [panel('p1-1', { sfx: [sfx] })])]),
      { pages: [planPage(1, ['p1-1'])] }, 'p1-1: 分割木に書き文字の位置が足りない'],
  ])('%s', (_name, w, plan, message) => {
    const run = () => mergeLayout(w, plan);
    expect(run).toThrow(LayoutMismatchError);
    expect(run).toThrow(message);
    try {
      run();
    } catch (e) {
      expect((e as Error).message).toBe(message);
      expect((e as Error).name).toBe('LayoutMismatchError');
    }
  });

  it('reports an earlier page before a later one is laid out', () => {
    // Page 2's plan would fail to lay out at all; page 1's label fault must win.
    const w = work([page(1, [panel('p1-1')]), page(2, [panel('p2-1')])]);
    const plan: TierPlan = { pages: [planPage(1, ['pX']), { page: 2, tiers: [{ h: 0, cells: [{ label: 'p2-1' }] }] }] };
    expect(() => mergeLayout(w, plan)).toThrow('P.1 の1コマ目: 分割木は pX、ネームは p1-1');
  });
});

describe('mergeLayout result', () => {
  const before = work([page(1, [
    panel('p1-1', { balloons: [{ ...balloon, text: 'ひとつ' }], z: 4, isVoid: true }),
    panel('p1-2'),
  ])]);
  const plan: TierPlan = { pages: [{ page: 1, tiers: [{ cells: [
    { label: 'p1-1', balloons: [{ at: [0.25, 0.5] }, { at: [0.9, 0.9] }] },
    { label: 'p1-2', balloons: [{ at: [0.5, 0.5] }], z: 9 },
  ] }] }] };
  const after = mergeLayout(before, plan);

  it('replaces polygons and anchors, keeping every other field', () => {
    const [a, b] = after.pages[0].panels;
    expect(a.poly).toHaveLength(4);
    expect(a.balloons).toEqual([{ ...balloon, text: 'ひとつ', at: [0.25, 0.5] }]);
    expect(a).toMatchObject({ z: 4, isVoid: true });
    expect('balloons' in b || 'z' in b || 'isVoid' in b).toBe(false);
    expect(after.pages[0].metrics).toBe(before.pages[0].metrics);
  });

  it('leaves the work passed in unchanged', () => {
    expect(before.pages[0].panels[0].poly).toEqual([]);
    expect(before.pages[0].panels[0].balloons?.[0].at).toEqual([0, 0]);
  });
});
