import { describe, expect, it } from 'vitest';
import type { Balloon, Page, Panel, Sfx, Work } from '../model';
import { laidOutWorks } from '../works';
import { applyLetterEdit, findLetter, LetterEditError, LetterNotFoundError, type LetterEdit, type LetterRef } from './edits';

const balloon: Balloon = { text: '楽勝だろ', at: [0.74, 0.74], type: 'normal', tail: 'bottom', w: 0.3 };
const sfx: Sfx = { text: 'カキーン', at: [0.3, 0.74], size: 0.2, rot: -8 };

function panel(label: string, letters: Partial<Panel> = {}): Panel {
  return {
    id: `id-${label}`,
    label,
    camera: { shot: 'bust', angle: 'eye-level' },
    weight: 3,
    poly: [
      [0, 0],
      [1, 0],
      [1, 1],
      [0, 1],
    ],
    ...letters,
  };
}

const metrics = { panels: 2, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 1, cov: 1 };
const page = (no: number, panels: Panel[]): Page => ({ page: no, note: '', panels, metrics });

const work: Work = {
  id: 'w',
  meta: { title: 't', pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', style: '' },
  characters: [],
  pages: [
    page(1, [panel('p1-1'), panel('p1-2', { balloons: [balloon] })]),
    page(2, [panel('p2-1', { balloons: [balloon, { ...balloon, text: '次' }], sfx: [sfx] }), panel('p2-2')]),
  ],
};

const ref = (label: string, kind: string, index: number, pageNo = Number(label[1])): LetterRef => ({
  pageNo,
  label,
  kind,
  index,
});

describe('findLetter', () => {
  it.each([
    [ref('p1-2', 'balloon', 0), balloon],
    [ref('p2-1', 'sfx', 0), sfx],
    [ref('p1-2', 'balloon', 1), null],
    [ref('p1-1', 'sfx', 0), null],
    [ref('p1-2', 'balloon', 0, 2), null],
    [ref('p9-1', 'balloon', 0), null],
    [ref('p2-1', 'balloon', -1), null],
  ])('%j finds %j', (r, letter) => {
    expect(findLetter(work, r)).toEqual(letter);
  });
});

describe('applyLetterEdit', () => {
  it.each<[string, LetterRef, LetterEdit, Balloon | Sfx]>([
    ['moves a balloon', ref('p2-1', 'balloon', 1), { kind: 'place', at: [0.5, 0.5] }, { ...balloon, text: '次', at: [0.5, 0.5] }],
    ['rewrites a balloon', ref('p2-1', 'balloon', 0), { kind: 'text', text: 'まだだ' }, { ...balloon, text: 'まだだ' }],
    ['retypes a balloon', ref('p2-1', 'balloon', 0), { kind: 'type', type: 'cloud' }, { ...balloon, type: 'cloud' }],
    ['clears a tail', ref('p2-1', 'balloon', 0), { kind: 'tail', tail: null }, { ...balloon, tail: null }],
    ['moves a sound effect', ref('p2-1', 'sfx', 0), { kind: 'place', at: [0.5, 0.5] }, { ...sfx, at: [0.5, 0.5] }],
    ['rewrites a sound effect', ref('p2-1', 'sfx', 0), { kind: 'text', text: 'ドッ' }, { ...sfx, text: 'ドッ' }],
  ])('%s, changing that one field', (_name, r, edit, after) => {
    expect(findLetter(applyLetterEdit(work, r, edit), r)).toEqual(after);
  });

  it('shares every untouched page, panel and letter and leaves the old work alone', () => {
    const before = structuredClone(work);
    const next = applyLetterEdit(work, ref('p2-1', 'sfx', 0), { kind: 'place', at: [0.5, 0.5] });
    expect(next).not.toBe(work);
    expect(next.pages[0]).toBe(work.pages[0]);
    expect(next.pages[1]).not.toBe(work.pages[1]);
    expect(next.pages[1].panels[1]).toBe(work.pages[1].panels[1]);
    expect(next.pages[1].panels[0].balloons).toBe(work.pages[1].panels[0].balloons);
    expect(next.pages[1].panels[0].poly).toBe(work.pages[1].panels[0].poly);
    expect(next.characters).toBe(work.characters);
    expect(work).toEqual(before);
    expect(work.pages[1].panels[0].sfx![0].at).toEqual([0.3, 0.74]);
  });

  it.each<[LetterRef, string]>([
    [ref('p1-2', 'balloon', 1), '写植が見つかりません: P.1 / p1-2 / balloon[1]'],
    [ref('p1-1', 'sfx', 0), '写植が見つかりません: P.1 / p1-1 / sfx[0]'],
    [ref('p1-2', 'balloon', 0, 2), '写植が見つかりません: P.2 / p1-2 / balloon[0]'],
    [ref('p9-9', 'balloon', 0), '写植が見つかりません: P.9 / p9-9 / balloon[0]'],
  ])('%j is not found', (r, message) => {
    const attempt = () => applyLetterEdit(work, r, { kind: 'text', text: 'x' });
    expect(attempt).toThrow(LetterNotFoundError);
    expect(attempt).toThrow(message);
  });

  it.each<[LetterEdit, string]>([
    [{ kind: 'type', type: 'cloud' }, '書き文字に type は無い'],
    [{ kind: 'tail', tail: 'top' }, '書き文字に tail は無い'],
  ])('refuses %j on a sound effect', (edit, message) => {
    const attempt = () => applyLetterEdit(work, ref('p2-1', 'sfx', 0), edit);
    expect(attempt).toThrow(LetterEditError);
    expect(attempt).toThrow(message);
  });

  it('names its errors', () => {
    expect(new LetterNotFoundError(ref('p1-1', 'balloon', 0)).name).toBe('LetterNotFoundError');
    expect(new LetterEditError('type').name).toBe('LetterEditError');
  });
});

describe('an edit of a compiled work', () => {
  it('moves only the sound effect of p2-1 and leaves the old work as it was', () => {
    const first = laidOutWorks()[0];
    const at = ref('p2-1', 'sfx', 0);
    expect(findLetter(first, at)?.at).toEqual([0.3, 0.74]);
    const next = applyLetterEdit(first, at, { kind: 'place', at: [0.5, 0.5] });
    expect(findLetter(next, at)).toEqual({ ...findLetter(first, at), at: [0.5, 0.5] });
    expect(findLetter(first, at)?.at).toEqual([0.3, 0.74]);
    const [oldPanel, newPanel] = [first, next].map((w) => w.pages[1].panels.find((p) => p.label === 'p2-1')!);
    expect({ ...newPanel, sfx: oldPanel.sfx }).toEqual(oldPanel);
    expect(next.pages.filter((p, i) => p !== first.pages[i]).map((p) => p.page)).toEqual([2]);
  });
});
