// The studio's chat column.
export { StudioChatPane } from './StudioChatPane';
export { ChatMessage, type ChatMessageProps } from './ChatMessage';
export { Composer, type ComposerProps } from './Composer';
export { actButtons, composerSends, panelTag, whoLine, REASON_KEYS, type ActButton } from './chatModel';
