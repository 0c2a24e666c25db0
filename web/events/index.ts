// The event record's interface side.
// Names chosen here for operations the domain leaves unnamed:
//   authorActor (the author actor), aiActor, actorKey, actorFromKey, isActor (actor check),
//   uuidV7 (builder), isUuidV7 (test), idOf (id kind check), factory (id/time source),
//   makeEvent (event factory), eventOrder, validateEvent, checkBatch, isIsoUtc (time check),
//   splitStats (split statistics fold), humanPercent and humanShareText (the header's human share).
//   STUDIO_EVENT_CONTEXTS and StudioEvents (the catalogue of the events the studio writes).
export { authorActor, aiActor, actorKey, actorFromKey, isActor, type Actor } from './actor';
export { uuidV7, isUuidV7, idOf, type IdKind } from './uuid';
export {
  ART_FAILURE_KINDS,
  eventOrder,
  factory,
  makeEvent,
  type ArtFailureKind,
  type Event,
  type EventInput,
  type FactoryOptions,
  type IdTimeSource,
  type Json,
} from './event';
export {
  STUDIO_EVENT_CONTEXTS,
  type StudioEventInput,
  type StudioEvents,
  type StudioEventType,
} from './catalogue';
export { InvalidEventError, DuplicateEventError } from './errors';
export { validateEvent, checkBatch, showValue } from './validate';
export { isIsoUtc } from './time';
export { MemoryEventStore, type EventStore } from './store';
export { splitStats, humanPercent, compareText, type SplitStats, type RatioRecord, type ActorStats } from './split';
export { humanShareText } from './shareText';
