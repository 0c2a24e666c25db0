// The one lookup of every bilingual table: the studio's own texts, the chat's
// lines, the check's messages, the prompt's labels and the guide's answers.
import type { Language } from '../model';
import { fillPlaceholders, type FormatValues } from './format';

/** One text (or list of texts) in each language. */
export type Bilingual<T = string> = { readonly [L in Language]: T };

export function inLang<T>(pair: Bilingual<T>, lang: Language): T {
  return pair[lang];
}

/** The entry `key` of `table` in `lang`; with values, its placeholders are filled in one pass. */
export function textIn<K extends string>(
  table: Readonly<Record<K, Bilingual>>,
  key: K,
  lang: Language,
  values?: FormatValues,
): string {
  const text = inLang(table[key], lang);
  return values ? fillPlaceholders(text, values) : text;
}
