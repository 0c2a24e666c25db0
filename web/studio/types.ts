import type { Event, EventStore, IdTimeSource, RatioRecord } from '../events';
import type { KitStore } from '../kit';
import type { Language, Work } from '../model';
import type { CheckReport, Issue } from '../check';
import type { LetterDraft, LetterEdit, LetterRef } from '../lettering';
import type { ArtQueueItem, ImageGenerator } from '../art';
import type { StageId } from '../text';

export type Runtime = 'desktop' | 'browser';
export type Decision = 'accepted' | 'dismissed';
export type ReaderTheme = 'white' | 'cream' | 'dark';

/** A choice offered in the chat; the first act accepts it. */
export interface Proposal {
  readonly kind: string;
  readonly lines: readonly (readonly [string, string])[];
  readonly acts: readonly string[];
  /** The act taken; absent while the proposal is open. */
  readonly taken?: string;
}

export interface StudioMessage {
  readonly id: string;
  /** True for the author's own text. */
  readonly me: boolean;
  /** Fixed in the language current when it was posted. */
  readonly text: string;
  readonly model?: string;
  readonly stage?: StageId;
  readonly gauges?: true;
  readonly flags?: true;
  readonly proposal?: Proposal;
}

export type NewMessage = Omit<StudioMessage, 'id'>;

export interface StudioState {
  readonly runtime: Runtime;
  readonly lang: Language;
  readonly storePath: string | null;
  /** The current work, laid out. */
  readonly nemu: Work;
  readonly report: CheckReport;
  /** Issue key → the author's decision. */
  readonly decided: Readonly<Record<string, Decision>>;
  readonly letter: LetterRef | null;
  readonly queue: readonly ArtQueueItem[];
  /** Art key → sha256 of the stored image. */
  readonly art: Readonly<Record<string, string>>;
  /** sha256 → image source text. */
  readonly artUrls: Readonly<Record<string, string>>;
  /** Null until the agent has answered: before the first check, and while it does not answer in time. */
  readonly artAvailable: boolean | null;
  /** The last check of the agent ran out of time; it is asked again (`checkArt`). */
  readonly artSilent: boolean;
  readonly stage: StageId;
  readonly spread: number;
  readonly twoPage: boolean;
  readonly panel: string | null;
  readonly spot: string | null;
  readonly chat: boolean;
  readonly reader: boolean;
  readonly readerTheme: ReaderTheme;
  readonly toc: boolean;
  readonly messages: readonly StudioMessage[];
  /** The current work's events: loaded, then recorded since. */
  readonly events: readonly Event[];
  /** The human/AI split of `events`, counted when they change rather than on every redraw. */
  readonly split: RatioRecord;
  readonly error: string | null;
}

export interface StudioDeps {
  readonly store: EventStore;
  readonly factory: IdTimeSource;
  readonly createStore: <T>(initial: T) => KitStore<T>;
  readonly runtime: Runtime;
  readonly imageGen: ImageGenerator;
  readonly initialLang?: Language;
  readonly saveLang?: (lang: Language) => void;
  readonly storePath?: () => Promise<string>;
  /** The works the studio can show; the compiled-in ones unless given. */
  readonly works?: readonly Work[];
}

export interface StudioActions {
  init(): Promise<void>;
  selectWork(workId: string): Promise<void>;
  selectStage(stage: StageId): void;
  setLang(lang: Language): void;
  selectSpread(index: number): void;
  goToPage(position: number): void;
  stepSpread(n: number): void;
  selectPanel(panelId: string | null): void;
  revealIssue(pageNo: number, issue: Issue): void;
  decideIssue(pageNo: number, issue: Issue, decision: Decision, reason?: string): Promise<void>;
  selectLetter(ref: LetterRef | null): void;
  changeLetter(ref: LetterRef, edit: LetterEdit): Promise<void>;
  /** Told of the text field's every change: what it holds unrecorded, or null. */
  holdDraft(draft: LetterDraft | null): void;
  /** The text field left: records its text unless the record has it or it is on its way there. */
  commitDraft(draft: LetterDraft): Promise<void>;
  /** Before the page goes: records what the text field holds and waits for every record under way. */
  flush(): Promise<void>;
  promptFor(label: string, rough: boolean): string | null;
  /** Checks the agent again when the last check ran out of time, at most every few seconds. */
  checkArt(): Promise<void>;
  /** Asks for a panel's art; checks the agent again as `checkArt` does. */
  requestArt(label: string, rough: boolean): Promise<void>;
  exportPress(): Promise<void>;
  setTwoPage(twoPage: boolean): void;
  setReaderTheme(theme: ReaderTheme): void;
  setReader(open: boolean): void;
  toggleToc(): void;
  toggleChat(): void;
  clearSpot(): void;
  dismissError(): void;
  say(text: string): Promise<void>;
  take(messageId: string, act: string): Promise<void>;
}

export interface StudioController extends StudioActions {
  readonly state: KitStore<StudioState>;
}
