// Every event the studio writes, with its context and the shape of its
// payload: the one place that says what each entry of the record means.
// Only writing is held to it; an event read back may carry any type, since
// older versions wrote what they wrote.
import type { BalloonType, Tail } from '../model';
import type { ArtFailureKind } from './event';

/** A letter: its page number, its panel's label and its place among the panel's balloons or sound effects. */
type LetterAt = { readonly pageNo: number; readonly label: string; readonly index: number };

/** [x, y] or [width, height]. */
type Pair = readonly [number, number];

type IssueDecision = {
  readonly pageNo: number;
  /** The issue's code, e.g. "stacking-order". */
  readonly code: string;
  /** The labels of the panels the issue names, in the check's order; absent when it names none. */
  readonly panels?: readonly string[];
};

/** A panel's art, asked for as a rough or as the final art; `mark` finds the agent's run. */
type ArtAsked = { readonly pageNo: number; readonly label: string; readonly rough: boolean };

/** Type → context and payload. Writers keep the payload keys in the order listed, and the record keeps that order. */
export interface StudioEvents {
  /** The author will fix a flagged page issue. */
  issue_accepted: { context: 'check'; payload: IssueDecision };
  /** The author knowingly lets a flagged page issue stand; `why` is the reason, "" when none was given. */
  issue_dismissed: { context: 'check'; payload: IssueDecision & { readonly why: string } };
  /** A balloon or sound effect (`kind` "balloon" or "sfx") moved: its anchor before (`from`) and after (`to`). */
  letter_placed: { context: 'lettering'; payload: LetterAt & { readonly kind: string; readonly from: Pair; readonly to: Pair } };
  /** A letter's text was rewritten; the payload does not say whether a balloon's or a sound effect's. */
  speech_written: { context: 'lettering'; payload: LetterAt & { readonly text: string } };
  /** A balloon's type changed; `from` is null when it had none. */
  balloon_type_changed: { context: 'lettering'; payload: LetterAt & { readonly from: BalloonType | null; readonly to: BalloonType } };
  /** A balloon's tail was re-aimed; `to` is null for no tail. */
  tail_aimed: { context: 'lettering'; payload: LetterAt & { readonly to: Tail | null } };
  /** The art agent ("codex") made no art for a panel: how it failed and what it said. Kept under the work the art was asked for. */
  art_refused: { context: 'art'; payload: ArtAsked & { readonly kind: ArtFailureKind; readonly said: string; readonly mark: string } };
  /** The art agent made a panel's art, stored by its sha256. Kept under the work the art was asked for. */
  art_generated: {
    context: 'art';
    payload: ArtAsked & { readonly sha256: string; readonly bytes: number; readonly mark: string };
  };
  /** The author exported the work for press: sizes in mm, the page count, and every image received since the studio started (distinct sha256s, sorted). */
  press_exported: {
    context: 'press';
    payload: {
      readonly sheetMm: Pair;
      readonly trimMm: Pair;
      readonly bleedMm: number;
      readonly pages: number;
      readonly art: readonly string[];
    };
  };
  /** The author took the studio chat's proposed division of page 1 (always 6 panels, the last of weight 4). */
  page_divided: { context: 'layout'; payload: { readonly pageNo: number; readonly panels: number; readonly lastWeight: number } };
  /** The author rejected a panel in the studio chat; `reason` is what they typed. */
  panel_rejected: { context: 'story'; payload: { readonly panelId: string; readonly reason: string } };
  /** The AI ("gpt-5-codex") took up a rejection and asked for the panel's redraw; caused by that `panel_rejected`. */
  art_regenerated: { context: 'art'; payload: { readonly panelId: string; readonly reason: string } };
}

export type StudioEventType = keyof StudioEvents;

/** One catalogued event as a writer names it: type, context and payload kept together. */
export type StudioEventInput<T extends StudioEventType = StudioEventType> = T extends StudioEventType
  ? { readonly type: T; readonly context: StudioEvents[T]['context']; readonly payload: StudioEvents[T]['payload'] }
  : never;

/** The context of each type, for code that needs the list when it runs. */
export const STUDIO_EVENT_CONTEXTS: { readonly [T in StudioEventType]: StudioEvents[T]['context'] } = {
  issue_accepted: 'check',
  issue_dismissed: 'check',
  letter_placed: 'lettering',
  speech_written: 'lettering',
  balloon_type_changed: 'lettering',
  tail_aimed: 'lettering',
  art_refused: 'art',
  art_generated: 'art',
  press_exported: 'press',
  page_divided: 'layout',
  panel_rejected: 'story',
  art_regenerated: 'art',
};

