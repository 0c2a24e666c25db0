import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import type { LetterRef } from '../../../lettering';
import type { Balloon } from '../../../model';
import type { StudioState } from '../../../studio';
import { harness } from '../../../testing/studio';
import { buttonsOf } from './elements.test-data';
import { LetteringPane, ShapeFields } from './LetteringPane';
import { pageLetters, pagesWithDraft, type LetterDraft } from '../../../views';

// The fixture's page 1: p1-2 holds a typed balloon and a sound effect, p1-3 an untyped balloon.
const ref = (label: string, kind: string): LetterRef => ({ pageNo: 1, label, kind, index: 0 });

function draw(letter: LetterRef | null) {
  const { studio, s } = harness();
  const state: StudioState = { ...s(), stage: 'letter', letter };
  return renderToStaticMarkup(<LetteringPane state={state} actions={studio} />);
}

describe('lettering pane', () => {
  it('lists balloons before sound effects, panel by panel', () => {
    const { s } = harness();
    const letters = pageLetters(s().nemu.pages[0]).map((l) => `${l.ref.label}:${l.ref.kind}:${l.text}`);
    expect(letters).toEqual(['p1-2:balloon:やあ', 'p1-2:sfx:ドン', 'p1-3:balloon:うん']);
  });

  it.each([
    ['a typed balloon', ref('p1-2', 'balloon'), true],
    ['a balloon without a type', ref('p1-3', 'balloon'), false],
    ['a sound effect', ref('p1-2', 'sfx'), false],
  ])('for %s shows the text field, and the chips only when typed', (_n, letter, chips) => {
    const html = draw(letter);
    expect(html).toContain('<textarea rows="3">');
    expect(html.includes('class="chips"')).toBe(chips);
  });

  it('heads the editor with kind and position, and marks the selected row', () => {
    const html = draw(ref('p1-2', 'sfx'));
    expect(html).toContain('p1-2 の擬音（1つ目）');
    expect(html).toContain('<button type="button" class="flagrow on"><b>p1-2</b> ［擬音］ドン</button>');
  });

  it('asks for a tap when nothing is selected', () => {
    expect(draw(null)).toContain('紙面の写植を押すと、ここで直せます。');
  });

  it('calls changeLetter on every chip press, also for the value already set', () => {
    const balloon: Balloon = { text: 'x', at: [0.5, 0.5], type: 'normal', tail: 'bottom' };
    const onEdit = vi.fn();
    const chips = buttonsOf(ShapeFields({ balloon, lang: 'ja', onEdit }));
    expect(chips).toHaveLength(8 + 9);
    expect(chips.filter((c) => c.props.className === 'pill go')).toHaveLength(2);
    chips.forEach((c) => c.props.onClick!());
    expect(onEdit).toHaveBeenCalledTimes(17);
    expect(onEdit).toHaveBeenCalledWith({ kind: 'type', type: 'normal' });
    expect(onEdit).toHaveBeenCalledWith({ kind: 'tail', tail: 'bottom' });
    expect(onEdit).toHaveBeenCalledWith({ kind: 'tail', tail: null });
  });
});

describe('the page while a text is typed', () => {
  const { s } = harness();
  const work = s().nemu;
  const typed = (draft: LetterDraft | null) => pageLetters(pagesWithDraft(work, draft)[0]).map((l) => l.text);

  it.each<[string, LetterDraft | null]>([
    ['nothing typed', null],
    ['the stored text typed again', { ref: ref('p1-2', 'balloon'), text: 'やあ' }],
    ['a letter that is not there', { ref: { ...ref('p1-2', 'balloon'), index: 5 }, text: 'x' }],
  ])('with %s shows the stored pages themselves', (_n, draft) => {
    expect(pagesWithDraft(work, draft)).toBe(work.pages);
  });

  it('shows the draft in place of that one letter and leaves the record alone', () => {
    expect(typed({ ref: ref('p1-2', 'sfx'), text: 'ドドン' })).toEqual(['やあ', 'ドドン', 'うん']);
    expect(typed({ ref: ref('p1-2', 'balloon'), text: 'やあ\nどうも' })).toEqual(['やあ\nどうも', 'ドン', 'うん']);
    expect(typed(null)).toEqual(['やあ', 'ドン', 'うん']);
  });
});
