// What every action of the controller shares: the state, the one way to
// change it, `record`, `post` and the error line.
import { makeEvent, splitStats, type Actor, type Event, type StudioEventInput, type StudioEventType } from '../events';
import type { KitStore } from '../kit';
import { uiFormat } from '../text';
import type { NewMessage, StudioDeps, StudioState } from './types';

/** One catalogued event: a type the catalogue lacks, or the wrong context or payload for it, fails the type check. */
export type RecordInput<T extends StudioEventType = StudioEventType> = StudioEventInput<T> & {
  readonly actor: Actor;
  readonly causationId?: string;
  /** Defaults to the work shown when `record` is called. */
  readonly workId?: string;
};

export interface StudioCore {
  readonly deps: StudioDeps;
  readonly state: KitStore<StudioState>;
  get(): StudioState;
  /** Merges the named keys into the state as it is now. */
  change(fn: (state: StudioState) => Partial<StudioState>): void;
  /** Appends one event; gives it, or null after showing the error line. */
  record<T extends StudioEventType>(input: RecordInput<T>): Promise<Event | null>;
  post(message: NewMessage): void;
  fail(text: string): void;
  /** Resolves once no `record` is under way, those begun meanwhile included. */
  recorded(): Promise<void>;
  /** Counts work switches, so a late answer can tell it is stale. */
  showing(): number;
  switched(): number;
}

export function messageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'string') return failure;
  if (typeof failure === 'object' && failure !== null) {
    const message = (failure as { message?: unknown }).message;
    if (typeof message === 'string') return message;
    try {
      return JSON.stringify(failure);
    } catch {
      // fall through to the plain text form
    }
  }
  return String(failure);
}

/** Loaded events first, then those recorded meanwhile that the load did not see. */
export function mergeById(loaded: readonly Event[], current: readonly Event[]): Event[] {
  const seen = new Set(loaded.map((e) => e.id));
  return [...loaded, ...current.filter((e) => !seen.has(e.id))];
}

export function createCore(deps: StudioDeps, state: KitStore<StudioState>): StudioCore {
  let generation = 0;
  const change = (fn: (s: StudioState) => Partial<StudioState>) =>
    state.update((s) => {
      const next = { ...s, ...fn(s) };
      // A large record takes a while to fold; do it once per change of the events.
      return next.events === s.events ? next : { ...next, split: splitStats(next.events).overall };
    });
  const fail = (text: string) => change(() => ({ error: text }));

  const underWay = new Set<Promise<Event | null>>();

  async function append<T extends StudioEventType>(input: RecordInput<T>): Promise<Event | null> {
    try {
      const event = makeEvent(deps.factory, {
        workId: input.workId ?? state.getState().nemu.id,
        context: input.context,
        type: input.type,
        actor: input.actor,
        payload: input.payload,
        causationId: input.causationId,
      });
      await deps.store.append([event]);
      change((s) => ({
        // An art outcome may arrive after the author moved on to another work.
        events:
          s.nemu.id === event.workId && !s.events.some((e) => e.id === event.id)
            ? [...s.events, event]
            : s.events,
        error: null,
      }));
      return event;
    } catch (failure) {
      fail(uiFormat('appendFailedWith', { why: messageOf(failure) }, state.getState().lang));
      return null;
    }
  }

  return {
    deps,
    state,
    get: () => state.getState(),
    change,
    // `append` never rejects here: its failure is the error line.
    record: <T extends StudioEventType>(input: RecordInput<T>) => {
      const appending = append(input);
      underWay.add(appending);
      void appending.finally(() => underWay.delete(appending));
      return appending;
    },
    recorded: async () => {
      while (underWay.size > 0) await Promise.all(underWay);
    },
    post: (message) =>
      change((s) => ({ messages: [...s.messages, { id: deps.factory.newId(), ...message }] })),
    fail,
    showing: () => generation,
    switched: () => ++generation,
  };
}
