// The saved interface language, bound to the web view's local storage and the
// browser's preferred language.
import type { Language } from '../model';
import { loadLangFrom, saveLangTo, type LangStorage } from '../text';

// Reaching localStorage itself throws where storage is blocked.
function localStore(): LangStorage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function preferredLanguage(): string | null {
  return typeof navigator === 'undefined' ? null : (navigator.language ?? null);
}

export function loadLang(): Language {
  return loadLangFrom(localStore(), preferredLanguage());
}

export function saveLang(lang: Language): void {
  saveLangTo(localStore(), lang);
}
