import { createContext, useContext, type ReactNode } from 'react';
import type { Language } from '../../../model';
import { kitText, type KitDictionary, type KitT } from './text';

const LocaleContext = createContext<Language>('ja');

export function LocaleProvider({ locale, children }: { readonly locale: Language; readonly children?: ReactNode }) {
  return <LocaleContext.Provider value={locale}>{children}</LocaleContext.Provider>;
}

export function useLocale(): Language {
  return useContext(LocaleContext);
}

/** The kit texts of one dictionary in the language of the nearest provider. */
export function useKitText(dictionary: KitDictionary): KitT {
  const locale = useContext(LocaleContext);
  return (key, values) => kitText(dictionary, locale, key, values);
}
