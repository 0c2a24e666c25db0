// The stages pane and what it shows per stage; the issue rows and event rows
// are shared with the chat pane.
export { StagesPane, SPREAD_MAX_HEIGHT, type StagesPaneProps } from './StagesPane';
export { DocumentStage, paragraphs, pullText, type DocumentStageProps } from './DocumentStage';
export { IssueRows, IssueRowBody, type IssueRowsProps, type IssueRowBodyProps } from './IssueRows';
export { LetteringPane, ShapeFields, type ShapeFieldsProps } from './LetteringPane';
export { EventRow, RecordList, recentEvents, eventTime, RECENT_EVENTS } from './EventRow';
export { SelectedPanelCard, panelFacts } from './SelectedPanel';
export { PanelList, panelRowText } from './PanelList';
export { CheckSection } from './CheckSection';
export { TabStrip, TAB_SCROLL } from './TabStrip';
export { canRecord, reasonKey, reasonStep, CLOSED_REASON, type ReasonField, type ReasonStep } from './reason';
export { pageLetters, typeChips, tailChips, type PageLetter, type Chip } from '../../../views';
export type { PaneProps } from '../props';
