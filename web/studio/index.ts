// The studio controller and the pure lookups the views use beside it.
export { createStudio } from './controller';
export { issueKey } from './decisions';
export { firstReadPageOf } from './view';
export { CHAT_LINES, line, type ChatLine } from './lines';
export { artKey } from '../art';
export { laidOutWorks, storyOf } from '../works';
export type {
  Decision,
  NewMessage,
  Proposal,
  ReaderTheme,
  Runtime,
  StudioActions,
  StudioController,
  StudioDeps,
  StudioMessage,
  StudioState,
} from './types';
