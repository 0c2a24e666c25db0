// The persona provider: which guides the menu offers and how an id becomes a
// persona in the current language.
import { createContext, useContext, type ReactNode } from 'react';
import { PERSONA_IDS, personaOf as personaIn, type Persona } from '../../../guide';
import { useLocale } from '../kit';

export interface PersonaChoices {
  readonly choices: readonly string[];
  readonly personaOf: (id: string) => Persona | null;
}

const PersonaContext = createContext<PersonaChoices | null>(null);

export interface PersonaProviderProps extends Partial<PersonaChoices> {
  readonly children?: ReactNode;
}

/** Without a lookup of its own, personas follow the kit's locale. */
export function PersonaProvider({ choices = PERSONA_IDS, personaOf, children }: PersonaProviderProps) {
  const locale = useLocale();
  const lookup = personaOf ?? ((id: string) => personaIn(id, locale));
  return <PersonaContext.Provider value={{ choices, personaOf: lookup }}>{children}</PersonaContext.Provider>;
}

/** The provided choices; without a provider, every guide in the kit's locale. */
export function usePersonas(): PersonaChoices {
  const provided = useContext(PersonaContext);
  const locale = useLocale();
  return provided ?? { choices: PERSONA_IDS, personaOf: (id) => personaIn(id, locale) };
}
