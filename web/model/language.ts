import type { Language } from './types';

// Label operations fall back to the interface's current language. The strings
// module owns that value; it plugs itself in here so the model stays leaf-level.
let source: () => Language = () => 'ja';

export function setLanguageSource(read: () => Language): void {
  source = read;
}

export function currentLanguage(): Language {
  return source();
}
