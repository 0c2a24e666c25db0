// The page model: plain immutable data, the vocabularies with their labels, the paper.
// Label operations take the language as an argument. A value outside its
// vocabulary is labelled as itself rather than failing the view.
export type * from './types';
export * from './vocab';
export { PAGE_TEMPLATE, paper, pressSheet, trimOf, type Paper, type PressSheet } from './paper';
export {
  angleLabel,
  cameraLabel,
  cornerLabel,
  cornersLabel,
  directionLabel,
  effectLabel,
  effectsLabel,
  framePositionLabel,
  isWideShot,
  pageSizeLabel,
  shotLabel,
  writingModeLabel,
} from './labels';
export { panelById, panelIdOfLabel } from './lookup';
export { CHAT_INTENTS, matchIntent, type ChatIntent } from './intents';
