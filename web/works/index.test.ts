import { describe, expect, it } from 'vitest';
import { isUuidV7 } from '../events';
import type { Point } from '../model';
import { COMPILED_WORKS, laidOutWork, laidOutWorks, storyOf } from './index';

const [daida, mochite] = laidOutWorks();
const panel = (work: typeof daida, label: string) =>
  work.pages.flatMap((p) => p.panels).find((p) => p.label === label)!;

describe('compiled works at load', () => {
  it('lists both works with their page and panel counts', () => {
    expect(laidOutWorks().map((w) => [w.meta.title, w.pages.length, w.pages.flatMap((p) => p.panels).length]))
      .toEqual([[COMPILED_WORKS[0].story.title, 4, 22], [COMPILED_WORKS[1].story.title, 4, 23]]);
  });

  it('keeps the fixed ids of the formula', () => {
    expect([daida.id, mochite.id]).toEqual([
      '0199f4c0-0000-7000-8000-00000000da1d',
      '0199f4c0-0000-7000-8000-00000000c17e',
    ]);
    expect(panel(daida, 'p1-0').id).toBe('0199f4c0-da1d-7000-8000-000001000000');
    expect(panel(mochite, 'p4-6').id).toBe('0199f4c0-c17e-7000-8000-000004000006');
    expect(daida.characters[0].id).toBe('0199f4c0-da1d-7000-8000-cccc00000000');
    expect(mochite.characters[2].id).toBe('0199f4c0-c17e-7000-8000-cccc00000002');
  });

  it('gives every work, panel and character a unique v7 id', () => {
    const ids = laidOutWorks().flatMap((w) => [
      w.id,
      ...w.characters.map((c) => c.id),
      ...w.pages.flatMap((p) => p.panels.map((x) => x.id)),
    ]);
    expect(ids.filter((id) => !isUuidV7(id))).toEqual([]);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it('points every cast entry and story character at the work cast', () => {
    for (const [k, work] of laidOutWorks().entries()) {
      const cast = new Set(work.characters.map((c) => c.id));
      const refs = work.pages.flatMap((p) => p.panels.flatMap((x) => (x.chars ?? []).map((c) => c.ref)));
      expect(refs.every((r) => cast.has(r))).toBe(true);
      expect(COMPILED_WORKS[k].story.chars.map((c) => c.id)).toEqual(work.characters.map((c) => c.id));
    }
  });

  it.each<[string, string, Point[]]>([
    ['daida', 'p2-3', [[0.5355, 0.2729], [0.2099, 0.2729], [0.2955, 0.5353], [0.5355, 0.5353]]],
    ['daida', 'p2-4', [[0.1982, 0.2729], [0.09, 0.2729], [0.09, 0.5353], [0.2838, 0.5353]]],
    ['daida', 'p1-0', [[0.7383, 0.0704], [0.91, 0.0704], [0.91, 0.1592], [0.7383, 0.1592]]],
    ['daida', 'p1-1', [[0.91, -0.06], [-0.06, -0.06], [-0.06, 0.2557], [0.91, 0.2557]]],
    ['mochite', 'p3-1', [[0.91, -0.06], [-0.06, -0.06], [-0.06, 0.4145], [0.91, 0.4145]]],
  ])('lays out %s %s', (which, label, poly) => {
    expect(panel(which === 'daida' ? daida : mochite, label).poly).toEqual(poly);
  });

  it('puts the inset p1-0 just before p1-1', () => {
    expect(daida.pages[0].panels.slice(0, 2).map((p) => p.label)).toEqual(['p1-0', 'p1-1']);
  });

  it('clamps only the anchor of p3-1 in the second work', () => {
    const moved: [string, Point, Point][] = [];
    COMPILED_WORKS.forEach((entry, k) => {
      const cells = entry.tiers.pages.flatMap((p) => p.tiers.flatMap((t) => t.cells));
      for (const cell of cells) {
        const laid = panel(laidOutWorks()[k], cell.label);
        const planned = [...(cell.balloons ?? []), ...(cell.sfx ?? [])].map((a) => a.at);
        const got = [...(laid.balloons ?? []), ...(laid.sfx ?? [])].map((l) => l.at);
        expect(got).toHaveLength(planned.length);
        planned.forEach((at, r) => {
          if (at[0] !== got[r][0] || at[1] !== got[r][1]) moved.push([`${k}:${cell.label}`, at, got[r]]);
        });
      }
    });
    expect(moved).toEqual([['1:p3-1', [0.76, 0.28], [0.76, 0.2877]]]);
  });

  it('finds works and stories by id, and nothing for an unknown id', () => {
    expect(laidOutWork(mochite.id)).toBe(mochite);
    expect(storyOf(daida.id)).toBe(COMPILED_WORKS[0].story);
    expect(laidOutWork('0199f4c0-0000-7000-8000-000000000000')).toBeNull();
    expect(storyOf('nope')).toBeNull();
  });

  it('keeps letter and prose counts the works promise', () => {
    const letters = (w: typeof daida, kind: 'balloons' | 'sfx') =>
      w.pages.flatMap((p) => p.panels.map((x) => x[kind]?.length ?? 0)).reduce((a, b) => a + b, 0);
    expect([letters(daida, 'sfx'), letters(mochite, 'sfx'), letters(mochite, 'balloons')]).toEqual([3, 0, 9]);
    const bare = daida.pages.flatMap((p) => p.panels).filter((p) => !p.chars).map((p) => p.label);
    expect(bare).toEqual(['p1-0', 'p1-1', 'p1-4', 'p2-4', 'p3-2', 'p3-3']);
    for (const w of laidOutWorks()) {
      expect(w.pages.flatMap((p) => p.panels).every((p) => (p.bg ?? '').length > 0)).toBe(true);
      expect(w.meta).toMatchObject({ pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', bleedMm: 3 });
    }
  });
});
