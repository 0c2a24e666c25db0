import type { Actor } from './actor';
import { uuidV7 } from './uuid';

/** Any value the JSON writer and reader carry unchanged. */
export type Json = null | boolean | number | string | readonly Json[] | { readonly [key: string]: Json };

export interface Event {
  readonly id: string;
  readonly workId: string;
  readonly context: string;
  readonly type: string;
  readonly schemaVersion: number;
  readonly at: string;
  readonly actor: Actor;
  readonly payload: Json;
  /** Absent when nothing caused the event; null is never written by the factory. */
  readonly causationId?: string;
}

export interface EventInput {
  readonly workId: string;
  readonly context: string;
  readonly type: string;
  readonly actor: Actor;
  readonly payload: Json;
  readonly causationId?: string | null;
}

export interface IdTimeSource {
  newId(): string;
  now(): string;
}

export interface FactoryOptions {
  readonly nowMs?: () => number;
  readonly randomBytes?: (n: number) => Uint8Array;
}

export const ART_FAILURE_KINDS = ['refused', 'no-tool', 'died', 'no-record', 'unavailable'] as const;
export type ArtFailureKind = (typeof ART_FAILURE_KINDS)[number];

function cryptoBytes(n: number): Uint8Array {
  return globalThis.crypto.getRandomValues(new Uint8Array(n));
}

export function factory(options: FactoryOptions = {}): IdTimeSource {
  const nowMs = options.nowMs ?? (() => Date.now());
  const randomBytes = options.randomBytes ?? cryptoBytes;
  return {
    newId: () => uuidV7(nowMs(), randomBytes(10)),
    now: () => new Date(nowMs()).toISOString(),
  };
}

// Two clock readings on purpose: the id's time and `at` may differ by a millisecond.
export function makeEvent(source: IdTimeSource, input: EventInput): Event {
  const id = source.newId();
  const at = source.now();
  const event: Event = {
    id,
    workId: input.workId,
    context: input.context,
    type: input.type,
    schemaVersion: 1,
    at,
    actor: input.actor,
    payload: input.payload,
  };
  return input.causationId ? { ...event, causationId: input.causationId } : event;
}

/** Code-unit order of `at`; callers sort stably so equal times keep storage order. */
export function eventOrder(a: Pick<Event, 'at'>, b: Pick<Event, 'at'>): -1 | 0 | 1 {
  if (a.at < b.at) return -1;
  if (a.at > b.at) return 1;
  return 0;
}
