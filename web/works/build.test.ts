import { describe, expect, it } from 'vitest';
import { buildCompiledWork, CompiledWorkError } from './build';
import { DAIDA } from './daida';
import type { WorkSource } from './rows';

const broken = (change: (src: WorkSource) => WorkSource) => () => buildCompiledWork(change(DAIDA));
const withoutKey = <T>(record: Readonly<Record<string, T>>, key: string) =>
  Object.fromEntries(Object.entries(record).filter(([k]) => k !== key));

describe('buildCompiledWork refuses broken data', () => {
  it.each<[string, (src: WorkSource) => WorkSource, RegExp]>([
    ['a panel without a scene', (s) => ({ ...s, scenes: withoutKey(s.scenes, 'p2-4') }), /p2-4 に背景/],
    ['cast prose out of step', (s) => ({ ...s, scenes: { ...s.scenes, 'p1-2': { bg: 'x' } } }), /p1-2 の配役 1 人に描写が 0 件/],
    ['a cast name not in the work', (s) => ({
      ...s,
      panels: s.panels.map((p) => (p.label === 'p1-2' ? { ...p, cast: [{ name: '監督', pos: 'left' as const }] } : p)),
    }), /p1-2 の 監督 は登場人物にいない/],
    ['a character without features', (s) => ({ ...s, features: withoutKey(s.features, s.cast[2].name) }), /見た目の描写がない/],
    ['a note for a name outside the cast', (s) => ({
      ...s, story: { ...s.story, castNotes: { ...s.story.castNotes, 監督: 'x' } },
    }), /監督 は登場人物にいない/],
    ['a tag that is no hexadecimal', (s) => ({ ...s, tag: 'zz1d' }), /固定 id/],
  ])('%s', (_name, change, message) => {
    expect(broken(change)).toThrow(message);
  });

  it('names the work in its error', () => {
    expect(broken((s) => ({ ...s, scenes: {} }))).toThrow(CompiledWorkError);
    expect(broken((s) => ({ ...s, scenes: {} }))).toThrow(`作品「${DAIDA.title}」`);
  });
});
