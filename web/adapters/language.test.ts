import { afterEach, describe, expect, it, vi } from 'vitest';
import { loadLang, saveLang } from './language';

function fakeLocalStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
  };
}

afterEach(() => vi.unstubAllGlobals());

describe('saved language in the web view', () => {
  it('survives a reload through local storage', () => {
    const storage = fakeLocalStorage();
    vi.stubGlobal('window', { localStorage: storage });
    vi.stubGlobal('navigator', { language: 'ja-JP' });
    saveLang('en');
    expect(loadLang()).toBe('en');
    expect(storage.getItem('morv.lang')).toBe('en');
  });

  it('falls back to the browser language when storage is blocked', () => {
    vi.stubGlobal('window', {
      get localStorage(): Storage {
        throw new Error('SecurityError');
      },
    });
    vi.stubGlobal('navigator', { language: 'en-GB' });
    expect(() => saveLang('ja')).not.toThrow();
    expect(loadLang()).toBe('en');
  });
});
