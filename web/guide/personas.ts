import type { Language } from '../model';
import { inLang } from '../text';
import { PERSONAS } from './personas-table';

/** A guide as the views show it: its texts already in one language. */
export interface Persona {
  readonly id: string;
  readonly name: string;
  readonly glyph: string;
  readonly color: string;
  readonly intro: string;
  readonly sample: string;
}

export const PERSONA_IDS: readonly string[] = PERSONAS.map((p) => p.id);
export const DEFAULT_PERSONA: string = PERSONAS[0].id;

export function isPersonaId(id: string): boolean {
  return PERSONA_IDS.includes(id);
}

export function personaOf(id: string, lang: Language): Persona | null {
  const found = PERSONAS.find((p) => p.id === id);
  if (!found) return null;
  const { name, glyph, color } = found;
  return { id, name, glyph, color, intro: inLang(found.intro, lang), sample: inLang(found.sample, lang) };
}
