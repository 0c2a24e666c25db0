import { describe, expect, it } from 'vitest';
import type { Effect, Layer, Panel } from '../../../model';
import { panel, rect } from './fixture.test-data';
import {
  balloonMaxHeight,
  clipPolygon,
  layerPlans,
  pagePlan,
  panelPlan,
  sfxFontEm,
  strokeWidth,
  viewHeight,
} from '../../../views';

describe('pagePlan paint order', () => {
  it.each([
    ['no z: later index first', [{}, {}, {}], ['id-3', 'id-2', 'id-1']],
    ['z ascending', [{ z: 5 }, { z: -9 }, { z: 0 }], ['id-2', 'id-3', 'id-1']],
    ['ties: later index first', [{ z: 1 }, { z: 1 }], ['id-2', 'id-1']],
  ] as [string, Partial<Panel>[], string[]][])('%s', (_name, extras, order) => {
    const plan = pagePlan(extras.map((e, i) => panel(i + 1, e)));
    expect(plan.panels.map((p) => p.id)).toEqual(order);
  });

  it('lists letters in page order, balloons before sound effects', () => {
    const a = panel(1, { z: 9, balloons: [{ text: 'a', at: [0, 0], tail: null }], sfx: [{ text: 's', at: [0, 0] }] });
    const b = panel(2, { balloons: [{ text: 'b', at: [0, 0], tail: null }, { text: 'c', at: [0, 0], tail: null }] });
    const letters = pagePlan([a, b]).letters;
    expect(letters.map((l) => [l.label, l.kind, l.index, l.text])).toEqual([
      ['p1-1', 'balloon', 0, 'a'],
      ['p1-1', 'sfx', 0, 's'],
      ['p1-2', 'balloon', 0, 'b'],
      ['p1-2', 'balloon', 1, 'c'],
    ]);
  });
});

describe('panelPlan', () => {
  it('re-expresses the polygon in box fractions and writes percentages with 3 decimals', () => {
    const plan = panelPlan(panel(1, { poly: [[0.2, 0.1], [0.5, 0.1], [0.2, 0.4]] }));
    expect(plan.box).toEqual({ x: 0.2, y: 0.1, w: 0.3, h: expect.closeTo(0.3, 9) });
    expect(clipPolygon(plan.clip)).toBe('polygon(0.000% 0.000%, 100.000% 0.000%, 0.000% 100.000%)');
    expect(clipPolygon([[1 / 3, 2 / 3]])).toBe('polygon(33.333% 66.667%)');
  });

  it.each([
    [['flashback'], 0.42],
    [['speed-lines', 'flashback'], 0.42],
    [['speed-lines', 'backlight', 'dark-tone', 'dust-cloud'], null],
    [[], null],
  ] as [Effect[], number | null][])('fx %j dims to %s', (fx, opacity) => {
    expect(panelPlan(panel(1, { fx })).opacity).toBe(opacity);
  });

  it.each([
    ['thin', 2.4],
    ['normal', 4.2],
    ['bold', 7.5],
    ['heavy', 4.2],
    ['', 4.2],
  ])('frame %j strokes %s', (frame, width) => expect(strokeWidth(frame)).toBe(width));

  it.each([
    ['missing frame', {}, 4.2],
    ['bold frame', { frame: 'bold' }, 7.5],
    ['void panel', { isVoid: true, frame: 'bold' }, null],
    ['frame none', { frame: 'none' }, null],
  ] as [string, Partial<Panel>, number | null][])('%s outlines at %s', (_name, extra, stroke) => {
    const frame = panelPlan(panel(1, extra)).frame;
    expect(frame?.strokeWidth ?? null).toBe(stroke);
    if (frame) expect(frame.points).toEqual(rect(0.1, 0.1, 0.5, 0.5));
  });

  it('draws B5 outlines in a page 1412 high', () => expect(viewHeight([182, 257])).toBe(1412));
});

describe('layerPlans', () => {
  const box = { x: 0.2, y: 0.4, w: 0.4, h: 0.2 };
  it.each([
    ['no layers list', undefined, [{ base: true, stroke: null }]],
    ['empty layers list', [], [{ base: true, stroke: null }]],
    ['whole rect, no frame', [{ rect: [0, 0, 1, 1] }], [{ base: true, stroke: null }]],
    ['whole rect, thin frame', [{ rect: [0, 0, 1, 1], frame: 'thin' }], [{ base: true, stroke: 2.4 }]],
    ['inner rect, no frame', [{ rect: [0.5, 0.5, 0.5, 0.5] }], [{ base: false, stroke: 4.2 }]],
    ['inner rect, frame none', [{ rect: [0.5, 0.5, 0.5, 0.5], frame: 'none' }], [{ base: false, stroke: null }]],
    ['nearly whole rect', [{ rect: [1e-7, 0, 0.9999995, 1] }], [{ base: true, stroke: null }]],
  ] as [string, Layer[] | undefined, { base: boolean; stroke: number | null }[]][])('%s', (_name, layers, want) => {
    const plans = layerPlans(panel(1, { layers }), box);
    expect(plans.map((l) => ({ base: l.base, stroke: l.frame?.strokeWidth ?? null }))).toEqual(want);
  });

  it('places a layer and its outline on its own rectangle in page fractions', () => {
    const [plan] = layerPlans(panel(1, { layers: [{ rect: [0.5, 0.5, 0.5, 0.5] }] }), box);
    expect(plan.box).toEqual({ x: 0.4, y: 0.5, w: 0.2, h: 0.1 });
    const corners = [[0.4, 0.5], [0.6, 0.5], [0.6, 0.6], [0.4, 0.6]];
    plan.frame?.points.forEach((pt, i) => {
      expect(pt[0]).toBeCloseTo(corners[i][0], 12);
      expect(pt[1]).toBeCloseTo(corners[i][1], 12);
    });
    expect(plan.frame?.points).toHaveLength(4);
  });
});

describe('letter plans', () => {
  it('maps the anchor to the page and turns stored "\\n" into line breaks', () => {
    const p = panel(1, { poly: rect(0.2, 0.4, 0.6, 0.6), balloons: [{ text: 'あ\\nい', at: [0.5, 0.25], tail: 'bottom' }] });
    const [letter] = pagePlan([p]).letters;
    expect(letter.at[0]).toBeCloseTo(0.4, 12);
    expect(letter.at[1]).toBeCloseTo(0.45, 12);
    expect(letter.text).toBe('あ\nい');
    expect(letter.balloon).toMatchObject({ tail: 'bottom', maxHeight: null });
  });

  it.each([
    [undefined, null],
    [0, null],
    [0.1, 32],
  ])('balloon w %s allows %s %% of the page', (w, max) => {
    expect(balloonMaxHeight(w)).toBe(max);
  });

  it.each([
    ['size 0 sized as 0.12', 0, 0.5, (0.12 * 0.5 * 257) / 182 / 0.0215],
    ['size missing sized as 0.12', undefined, 0.5, (0.12 * 0.5 * 257) / 182 / 0.0215],
    ['size 0.2', 0.2, 0.25, (0.2 * 0.25 * 257) / 182 / 0.0215],
  ])('sound effect %s', (_name, size, h, em) => expect(sfxFontEm(size, h)).toBeCloseTo(em, 10));

  it('rotates a sound effect by 0 when rot is missing', () => {
    const p = panel(1, { sfx: [{ text: 'ドン', at: [0, 0] }, { text: 'ゴゴ', at: [0, 0], rot: -12 }] });
    expect(pagePlan([p]).letters.map((l) => l.sfx?.rotate)).toEqual([0, -12]);
  });

  it('seeds a balloon from its stored text, type and panel anchor', () => {
    const a = panel(1, { balloons: [{ text: 'x\\ny', at: [0.5, 0.5], tail: null, type: 'cloud' }] });
    const b = panel(2, { poly: rect(0, 0, 1, 1), balloons: [{ text: 'x\\ny', at: [0.5, 0.5], tail: null, type: 'cloud' }] });
    const seeds = pagePlan([a, b]).letters.map((l) => l.balloon?.seed);
    expect(seeds[0]).toBe(seeds[1]);
    expect(seeds[0]).not.toBe(pagePlan([panel(3, { balloons: [{ text: 'x\\ny', at: [0.5, 0.5], tail: null }] })]).letters[0].balloon?.seed);
  });

  it('keeps the plans of the panels a new page shares with the old one, and plans the edited panel afresh', () => {
    const a = panel(1, { balloons: [{ text: 'a', at: [0.5, 0.5], tail: null }] });
    const b = panel(2, { balloons: [{ text: 'b', at: [0.5, 0.5], tail: null }] });
    const edited = { ...b, balloons: [{ text: 'bc', at: [0.5, 0.5] as const, tail: null }] };
    const before = pagePlan([a, b]);
    const after = pagePlan([a, edited]);
    const byId = (plan: typeof before) => new Map(plan.panels.map((p) => [p.id, p]));
    expect(byId(after).get('id-1')).toBe(byId(before).get('id-1'));
    expect(byId(after).get('id-2')).not.toBe(byId(before).get('id-2'));
    expect(after.letters[0]).toBe(before.letters[0]);
    expect(after.letters[1]).not.toBe(before.letters[1]);
    expect(after.letters[1].text).toBe('bc');
  });

  it('names the letter by the panel id when the label is unknown', () => {
    const p = panel(1, { label: '', sfx: [{ text: 'ド', at: [0, 0] }] });
    expect(pagePlan([p]).letters[0].label).toBe('id-1');
  });
});
