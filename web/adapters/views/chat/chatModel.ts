// What the chat pane shows, worked out from plain values so it can be tested
// without drawing.
import { cameraLabel, type Language, type Panel } from '../../../model';
import type { Proposal, StudioMessage } from '../../../studio';
import { uiText, type UiKey } from '../../../text';
import { isSendOnEnter, type KeyLike } from '../kit';

/** The reason chips under a selected panel, in their order. */
export const REASON_KEYS = ['reasonBigPanelWeak', 'reasonOrderBack', 'reasonArtOffBrief'] as const satisfies readonly UiKey[];

/** Enter sends unless Shift asks for a line break or an input method is composing. */
export function composerSends(event: KeyLike): boolean {
  return isSendOnEnter(event) && event.shiftKey !== true;
}

/** The tag of the panel the author is talking about: label, "・", camera. */
export function panelTag(panel: Panel, lang: Language): string {
  return `${panel.label}・${cameraLabel(panel.camera, lang)}`;
}

/** The first line of an assistant message: who answered. */
export function whoLine(message: Pick<StudioMessage, 'model'>): string {
  return message.model ? `AI ・ ${message.model}` : 'AI';
}

export interface ActButton {
  readonly act: string;
  readonly text: string;
  readonly className: string;
  readonly disabled: boolean;
}

/** One button per act: the first invites while open; all settle once one is taken. */
export function actButtons(proposal: Proposal): ActButton[] {
  const taken = proposal.taken;
  return proposal.acts.map((act, i) => {
    if (taken === undefined) {
      return { act, text: act, className: i === 0 ? 'pill go' : 'pill', disabled: false };
    }
    return { act, text: act === taken ? `✓ ${act}` : act, className: 'pill done', disabled: true };
  });
}
