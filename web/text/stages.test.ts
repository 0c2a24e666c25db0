import { describe, expect, it } from 'vitest';
import { OPENING_STAGE, STAGES, stageName, stageOf } from './stages';

describe('stages', () => {
  it('lists the nine in order, press ninth', () => {
    expect(STAGES.map((s) => s.id)).toEqual(['story', 'beats', 'tree', 'layout', 'check', 'rough', 'letter', 'final', 'press']);
    expect(STAGES.findIndex((s) => s.id === 'press') + 1).toBe(9);
    expect(OPENING_STAGE).toBe('layout');
  });

  it('gives rough and final the same view kind', () => {
    expect(stageOf('rough')?.view).toBe('art');
    expect(stageOf('final')?.view).toBe('art');
  });

  it.each(['Check', '', 'constructor', 'toString'])('%j is no stage', (id) => expect(stageOf(id)).toBeUndefined());

  it.each([
    ['story', 'ja', '原作'],
    ['letter', 'ja', '写植'],
    ['letter', 'en', 'Lettering'],
    ['final', 'en', 'Final art'],
  ] as const)('%s in %s is %s', (id, lang, name) => expect(stageName(id, lang)).toBe(name));

  it.each(STAGES)('$id has both names and a note with closed bold runs', (stage) => {
    for (const text of [stage.name.ja, stage.name.en, stage.note.ja, stage.note.en]) expect(text).not.toBe('');
    for (const note of [stage.note.ja, stage.note.en]) expect((note.match(/\*\*/g) ?? []).length % 2).toBe(0);
  });
});
