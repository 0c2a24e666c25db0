// The help guide: three personas, canned replies, starter questions and the
// hand-off of work questions to the studio chat through `morv:` links.
// Names chosen here: answerOf (reply choice), startersOf, personaOf,
// appLinkSlug (in-app link slug), slugOf (message slug), handoffLinks (the
// layout's in-app links), GUIDE_TEXTS (the kit namespace `guide`).
export {
  createGuideChat,
  INITIAL_GUIDE_STATE,
  type GuideChat,
  type GuideChatDeps,
  type GuideMessage,
  type GuideState,
} from './controller';
export { handoffLinks } from './handoff';
export {
  APP_SCHEME,
  HANDOFF_PATH,
  appLinkSlug,
  bareLinkAction,
  handoffAddress,
  isAppAddress,
  slugOf,
  type InAppLinks,
} from './links';
export { DEFAULT_PERSONA, PERSONA_IDS, isPersonaId, personaOf, type Persona } from './personas';
export { answerOf, matchesPattern, replyText, type Answer } from './replies';
export { FALLBACK_REPLY, HOW_TO_REPLIES, WORK_REPLY, type CannedReply, type Paragraphs } from './replies-table';
export { startersOf } from './starters';
export { GUIDE_TEXTS, HANDOFF_LABEL } from './texts';
