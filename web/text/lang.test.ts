import { describe, expect, it } from 'vitest';
import { loadLangFrom, saveLangTo, type LangStorage } from './lang';

function memoryStorage(saved?: string): LangStorage & { data: Map<string, string> } {
  const data = new Map<string, string>(saved === undefined ? [] : [['morv.lang', saved]]);
  return { data, getItem: (k) => data.get(k) ?? null, setItem: (k, v) => void data.set(k, v) };
}

const broken: LangStorage = {
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('quota');
  },
};

describe('loadLangFrom', () => {
  it.each([
    ['saved ja beats an English browser', memoryStorage('ja'), 'en-US', 'ja'],
    ['saved en beats a Japanese browser', memoryStorage('en'), 'ja-JP', 'en'],
    ['another saved value, en-GB browser', memoryStorage('fr'), 'en-GB', 'en'],
    ['another saved value, ja-JP browser', memoryStorage('EN'), 'ja-JP', 'ja'],
    ['nothing saved, upper-case EN browser', memoryStorage(), 'EN', 'en'],
    ['nothing saved, no browser language', memoryStorage(), undefined, 'ja'],
    ['no storage at all', null, 'en', 'en'],
    ['unreadable storage', broken, 'fr-FR', 'ja'],
  ] as const)('%s', (_name, storage, preferred, lang) => expect(loadLangFrom(storage, preferred)).toBe(lang));
});

describe('saveLangTo', () => {
  it('survives a reload: what is saved is what the next start reads', () => {
    const storage = memoryStorage();
    saveLangTo(storage, 'en');
    expect(storage.data.get('morv.lang')).toBe('en');
    expect(loadLangFrom(storage, 'ja-JP')).toBe('en');
  });

  it('drops a storage failure', () => {
    expect(() => saveLangTo(broken, 'en')).not.toThrow();
    expect(() => saveLangTo(null, 'en')).not.toThrow();
  });
});
