import type { StudioActions, StudioState } from '../../studio';

/** What every pane gets: the state to draw and the actions to call. */
export interface PaneProps {
  readonly state: StudioState;
  readonly actions: StudioActions;
}
