import type { Language } from '../model';
import type { FormatValues } from './format';
import { UI_STRINGS, type UiKey } from './strings';
import { textIn } from './table';

export function uiText(key: UiKey, lang: Language): string {
  return textIn(UI_STRINGS, key, lang);
}

export function uiFormat(key: UiKey, values: FormatValues, lang: Language): string {
  return textIn(UI_STRINGS, key, lang, values);
}
