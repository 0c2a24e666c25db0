import type { Language } from '../model';

export const LANGUAGES: readonly Language[] = ['ja', 'en'];
export const LANGUAGE_NAMES: Readonly<Record<Language, string>> = { ja: '日本語', en: 'English' };
export const LANG_STORAGE_KEY = 'morv.lang';

export function isLanguage(value: unknown): value is Language {
  return value === 'ja' || value === 'en';
}

/** The part of the web view's local storage the language needs. */
export interface LangStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/**
 * The saved language when it is exactly "ja" or "en"; otherwise English for a
 * browser preferring English, else Japanese. Never throws.
 */
export function loadLangFrom(storage: LangStorage | null, preferred: string | null | undefined): Language {
  try {
    const saved = storage?.getItem(LANG_STORAGE_KEY);
    if (isLanguage(saved)) return saved;
  } catch {
    // unreadable storage falls back to the browser's preference
  }
  return typeof preferred === 'string' && preferred.toLowerCase().startsWith('en') ? 'en' : 'ja';
}

/** Writes the choice; a full or refused storage is ignored. */
export function saveLangTo(storage: LangStorage | null, lang: Language): void {
  try {
    storage?.setItem(LANG_STORAGE_KEY, lang);
  } catch {
    // the choice then lasts only for this page
  }
}
