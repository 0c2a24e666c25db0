import { describe, expect, it } from 'vitest';
import { parseInline } from './inline';
import { UI_STRINGS } from './strings';

const entries = Object.entries(UI_STRINGS);
const placeholders = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();

describe('string table', () => {
  it('has 131 camel-case keys', () => {
    expect(entries).toHaveLength(131);
    for (const [key] of entries) expect(key).toMatch(/^[a-z][a-zA-Z]*$/);
  });

  it.each(entries)('%s is non-empty in both languages with the same placeholders', (_key, pair) => {
    expect(pair.ja.trim()).not.toBe('');
    expect(pair.en.trim()).not.toBe('');
    expect(placeholders(pair.en)).toEqual(placeholders(pair.ja));
  });

  it.each(entries)('%s closes its emphasis pairs', (_key, pair) => {
    for (const text of [pair.ja, pair.en]) {
      expect((text.match(/\*\*/g) ?? []).length % 2).toBe(0);
      expect((text.match(/`/g) ?? []).length % 2).toBe(0);
    }
  });
});

describe('inline runs', () => {
  // The runs do not nest: a mark inside another run would be drawn as it stands.
  it.each(entries)('%s nests no run in another', (_key, pair) => {
    for (const text of [pair.ja, pair.en]) {
      for (const run of parseInline(text)) if (run.kind !== 'plain') expect(run.text).not.toMatch(/`|\*\*/);
    }
  });
});

describe('escaped texts', () => {
  it('keeps the sentence that names the window intact', () => {
    expect(UI_STRINGS.artCannotRunHere.en.startsWith('**Art cannot be made in this window.** It runs')).toBe(true);
  });
});
