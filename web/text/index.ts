// Interface texts: the bilingual string table, the current language and its
// saved setting, placeholder filling, inline emphasis runs and the stages.
// Names chosen here: loadLangFrom / saveLangTo (core halves of loadLang /
// saveLang, which web/adapters/language.ts binds to local storage),
// fillPlaceholders, parseInline (the runs InlineText draws), stageOf, stageName.
export type { Language, TextPair } from '../model';
export { UI_STRINGS, type UiKey } from './strings';
export { uiText, uiFormat } from './ui';
export { fillPlaceholders, type FormatValues } from './format';
export {
  LANGUAGES,
  LANGUAGE_NAMES,
  LANG_STORAGE_KEY,
  currentLang,
  setCurrentLang,
  isLanguage,
  loadLangFrom,
  saveLangTo,
  type LangStorage,
} from './lang';
export { parseInline, type InlineRun } from './inline';
export { STAGES, OPENING_STAGE, stageOf, isStageId, stageName, type Stage, type StageId, type ViewKind } from './stages';
