// PENDING: the studio chat pane is not built yet; this slot keeps its place in
// the layout. Swap in the real view with the same props when it lands.
import type { StudioActions, StudioState } from '../../../studio';

export function ChatPaneSlot(_props: { readonly state: StudioState; readonly actions: StudioActions }) {
  return <section className="pane chat" data-pending="chat-pane" />;
}
