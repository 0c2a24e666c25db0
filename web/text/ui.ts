import type { Language } from '../model';
import { fillPlaceholders, type FormatValues } from './format';
import { currentLang } from './lang';
import { UI_STRINGS, type UiKey } from './strings';

export function uiText(key: UiKey, lang: Language = currentLang()): string {
  return UI_STRINGS[key][lang];
}

export function uiFormat(key: UiKey, values: FormatValues, lang: Language = currentLang()): string {
  return fillPlaceholders(UI_STRINGS[key][lang], values);
}
