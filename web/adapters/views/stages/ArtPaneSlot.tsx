// PENDING: the art pane is not built yet; this slot keeps its place in the
// stages pane. Swap in the real pane with the same props when it lands.
import type { PaneProps } from './props';

export interface ArtPaneSlotProps extends PaneProps {
  readonly rough: boolean;
}

export function ArtPaneSlot(_props: ArtPaneSlotProps) {
  return <div className="card art-pane-pending" data-pending="art-pane" />;
}
