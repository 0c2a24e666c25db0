// Interface texts: the bilingual string table and its one lookup, the language's
// saved setting, placeholder filling, inline emphasis runs and the stages.
// Names chosen here: loadLangFrom / saveLangTo (core halves of loadLang /
// saveLang, which web/adapters/language.ts binds to local storage),
// fillPlaceholders, parseInline (the runs InlineText draws), stageOf, stageName.
export type { Language, TextPair } from '../model';
export { UI_STRINGS, type UiKey } from './strings';
export { uiText, uiFormat } from './ui';
export { fillPlaceholders, type FormatValues } from './format';
export { inLang, textIn, type Bilingual } from './table';
export {
  LANGUAGES,
  LANGUAGE_NAMES,
  LANG_STORAGE_KEY,
  isLanguage,
  loadLangFrom,
  saveLangTo,
  type LangStorage,
} from './lang';
export { parseInline, type InlineRun } from './inline';
export { STAGES, OPENING_STAGE, stageOf, isStageId, stageName, type Stage, type StageId, type ViewKind } from './stages';
