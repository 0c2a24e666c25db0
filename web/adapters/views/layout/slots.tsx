// PENDING: the studio chat pane and the guide (its toggle and its panel) are
// not built yet. These slots keep their places in the layout; swap in the
// real views with the same props when they land.
import type { StudioActions, StudioState } from '../../../studio';
import type { StageId } from '../../../text';

export function ChatPaneSlot(_props: { readonly state: StudioState; readonly actions: StudioActions }) {
  return <section className="pane chat" data-pending="chat-pane" />;
}

export function GuideToggleSlot(_props: { readonly guideChat: unknown }) {
  return null;
}

export interface GuidePanelSlotProps {
  readonly guideChat: unknown;
  readonly stage: StageId;
  /** Passes a handed-off text to the studio chat. */
  readonly onHandoff: (text: string) => void;
}

export function GuidePanelSlot(_props: GuidePanelSlotProps) {
  return null;
}
