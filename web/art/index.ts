// Art requests: the source and request of a panel, its prompt in both
// languages, the mark and key, the queue, the failure texts and the flow.
// Names chosen here for operations the domain leaves unnamed:
//   artSource, artRequest, artPrompt (prompt), artFailureText, artMark, artKey,
//   isQueued (queued), addToQueue (add), runningItem, activeCount, markRunning,
//   markDone, markFailed; requestArt and promptFor are the controller's actions
//   with the controller's parts passed in.
export type { ArtGenerationRequest, ArtGenerated, ArtNotGenerated, ArtResult, ImageGenerator } from './generator';
export {
  artSource,
  artRequest,
  type ArtSource,
  type ArtRequest,
  type ArtRequestOptions,
  type ArtFigure,
  type ArtAspect,
} from './request';
export { artPrompt } from './prompt';
export { PROMPT_LABELS, ROUGH_TEMPLATE, SLANT_NOTE, OBLIGATIONS } from './prompt-texts';
export { artFailureText } from './failure';
export { ART_FAILURE_TEXTS, DESKTOP_START_COMMAND } from './failure-texts';
export { artMark, artKey } from './mark';
export {
  isQueued,
  addToQueue,
  runningItem,
  activeCount,
  markRunning,
  markDone,
  markFailed,
  type ArtQueueItem,
  type ArtQueueState,
  type ArtQueueNote,
  type NewArtQueueItem,
} from './queue';
export { requestArt, promptFor, type ArtFlowPorts, type ArtFlowState, type ArtStage } from './flow';
