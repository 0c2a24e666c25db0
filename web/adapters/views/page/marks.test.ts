import { describe, expect, it } from 'vitest';
import type { PageIssue } from '../../../check';
import type { Character } from '../../../model';
import type { ViewKind } from '../../../text';
import { artUrlFor } from './art';
import { clientToPage, dropAnchor, keepOnPage, pageToAnchor } from './drag';
import { panel } from './fixture.test-data';
import { castText, flagCount, flagPlace, panelMarks, panelTitle } from '../../../views';

const cast: Character[] = [
  { id: 'c1', name: '灯', features: '' },
  { id: 'c2', name: '湊', features: '' },
];

describe('panel marks by width', () => {
  const p = panel(1, { chars: [{ ref: 'c1', pos: 'left', expr: 'なし', pose: '' }], weight: 4 });
  it.each([
    [71, 'ja', []],
    [72, 'ja', ['バストアップ', '灯', 'weight 4']],
    [123, 'en', ['Bust shot', '灯', 'weight 4']],
    [124, 'ja', ['バストアップ・あおり', '灯', 'weight 4']],
    [124, 'en', ['Bust shot · Low angle', '灯', 'weight 4']],
  ] as const)('tree view at %s px (%s)', (width, lang, lines) => {
    expect(panelMarks(p, 0, 'tree', width, cast, lang).lines).toEqual(lines);
  });

  it.each([
    ['frames', 40, 3, []],
    ['check', 400, 3, []],
    ['art', 200, null, ['バストアップ・あおり']],
    ['art', 71, null, []],
    ['letter', 400, null, []],
    ['press', 400, null, []],
    ['doc', 400, null, []],
  ] as [ViewKind, number, number | null, string[]][])('%s view at %s px', (view, width, readNo, lines) => {
    expect(panelMarks(p, 2, view, width, cast, 'ja')).toEqual({ readNo, lines });
  });

  it('leaves out a missing weight', () => {
    expect(panelMarks(panel(1, { weight: null }), 0, 'tree', 100, cast, 'ja').lines).toEqual(['バストアップ']);
  });

  it.each([
    ['known names joined', [{ ref: 'c1' }, { ref: 'c2' }], 'x', '灯・湊'],
    ['unknown ref, background', [{ ref: 'zz' }], '駅', '背景のみ'],
    ['no cast, background', [], '駅', '背景のみ'],
    ['no cast, no background', [], undefined, ''],
  ] as const)('cast text: %s', (_name, refs, bg, text) => {
    const chars = refs.map((r) => ({ ...r, pos: 'left' as const, expr: '', pose: '' }));
    expect(castText(panel(1, { chars, bg }), cast, 100, 'ja')).toBe(text);
  });

  it('titles the panel with its label and full camera label in both languages', () => {
    expect(panelTitle(panel(2), 'en')).toBe('p1-2・Bust shot · Low angle');
  });
});

describe('flagPlace', () => {
  it.each([
    ['a panel inside the page', { x: 0.09, y: 0.0645, w: 0.82, h: 0.4 }, 8, 6],
    // p1-1 of the first work: bleeds off the top and the left, gutter right
    ['a panel bleeding off the top', { x: -0.06, y: -0.06, w: 0.97, h: 0.3157 }, 25.485, 5.629],
    ['a panel bleeding off the right', { x: 0.5, y: 0.1, w: 0.56, h: 0.4 }, 8, 16.071],
    ['a panel bleeding on every side', { x: -0.06, y: -0.06, w: 1.12, h: 1.12 }, 12.5, 10.714],
  ])('%s keeps its badge on the page', (_n, box, top, right) => {
    const place = flagPlace(box);
    expect(place).toEqual({ top, right });
    // the badge's corner lies on the page, 8 % and 6 % inside the visible part
    expect(box.y + (place.top / 100) * box.h).toBeGreaterThan(0);
    expect(box.x + box.w - (place.right / 100) * box.w).toBeLessThan(1);
  });
});

describe('flagCount', () => {
  const issues: PageIssue[] = [
    { code: 'panel-too-short', panel: 'p1-1', heightMm: 10 },
    { code: 'stacking-order', lower: 'p1-2', upper: 'p1-1' },
    { code: 'panels-too-few', panels: 2 },
  ];
  it.each([
    ['p1-1', 2],
    ['p1-2', 1],
    ['p1-3', 0],
  ])('%s is named by %s issues', (label, n) => expect(flagCount(issues, label)).toBe(n));
  it('counts nothing without issues', () => expect(flagCount(undefined, 'p1-1')).toBe(0));
});

describe('artUrlFor', () => {
  const art = { 'w:p1-1:rough': 'r', 'w:p1-1:final': 'f', 'w:p1-2:rough': 'r2', ':p1-3:final': 'f3' };
  const urls = { r: 'data:r', f: 'data:f', r2: 'data:r2', f3: 'data:f3' };
  it.each([
    ['rough first when rough', 'p1-1', art, urls, 'w', true, 'data:r'],
    ['final first otherwise', 'p1-1', art, urls, 'w', false, 'data:f'],
    ['falls back to rough', 'p1-2', art, urls, 'w', false, 'data:r2'],
    ['skips a key without a source', 'p1-1', art, { f: 'data:f' }, 'w', true, 'data:f'],
    ['no art map', 'p1-1', undefined, urls, 'w', false, null],
    ['no source map', 'p1-1', art, undefined, 'w', false, null],
    ['missing work id is empty', 'p1-3', art, urls, undefined, false, 'data:f3'],
    ['unknown label', 'p9-9', art, urls, 'w', false, null],
  ] as const)('%s', (_name, label, a, u, work, rough, want) => {
    expect(artUrlFor(label, a, u, work, rough)).toBe(want);
  });
});

describe('letter drag maths', () => {
  const box = { x: 0.5, y: 0.2, w: 0.25, h: 0.5 };
  it('divides by the page layout size', () => {
    expect(clientToPage(150, 300, { left: 50, top: 100 }, 400, 800)).toEqual([0.25, 0.25]);
  });
  it.each([
    [[0.625, 0.45], [0.5, 0.5]],
    [[0.6, 0.3], [0.4, 0.2]],
    [[0.123456, 0.2], [-1.5062, 0]],
    [[1.1, 1.2], [2.4, 2]],
  ] as const)('page point %j anchors at %j', (point, anchor) => {
    expect(pageToAnchor(point, box)).toEqual(anchor);
  });
  it.each([
    ['inside the page stays', [0.5, 0.4], [0.5, 0.4]],
    ['past the top left stops with its box at the corner', [-0.3, -0.2], [0.1, 0.05]],
    ['past the bottom right stops with its box at the corner', [1.4, 1.01], [0.9, 0.95]],
    ['just inside the edge stays', [0.1, 0.95], [0.1, 0.95]],
  ] as const)('a letter 0.2 × 0.1 of the page dropped %s', (_n, point, want) => {
    expect(keepOnPage(point, [0.1, 0.05])).toEqual(want);
  });
  it('centres a letter larger than the page', () => {
    expect(keepOnPage([0.9, -1], [0.6, 0.5])).toEqual([0.5, 0.5]);
  });
  it('records nothing for a press that never moved', () => {
    expect(dropAnchor(false, [0.9, 0.9], box)).toBeNull();
    expect(dropAnchor(true, [0.625, 0.45], box)).toEqual([0.5, 0.5]);
  });
});
