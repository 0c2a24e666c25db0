import type { Actor } from './actor';
import { InvalidEventError } from './errors';
import type { Event, Json } from './event';
import { checkPayload, errorText } from './payload';
import { hasLoneSurrogate, loneSurrogateProblem } from './surrogates';
import { isIsoUtc } from './time';
import { isUuidV7 } from './uuid';

const KEBAB = /^[a-z][a-z0-9]*(-[a-z0-9]+)*$/;
const SNAKE = /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/;
// The desktop host reads `schemaVersion` as a signed 64-bit integer.
const VERSION_LIMIT = 2 ** 63;

/** A value as its JSON text; an absent value reads "undefined". Never throws. */
export function showValue(value: unknown): string {
  try {
    const text = JSON.stringify(value);
    if (text !== undefined) return text;
  } catch {
    // fall through to the plain text form
  }
  try {
    return String(value);
  } catch {
    // a Proxy or a revoked one may refuse even that
  }
  try {
    return Object.prototype.toString.call(value);
  } catch {
    return `（読めない ${typeof value}）`;
  }
}

function matches(pattern: RegExp, value: unknown): boolean {
  return typeof value === 'string' && pattern.test(value);
}

// The actor as its own form, from one read of `kind` (and of `model` for an AI);
// null when it is neither form or its reads throw.
function actorOf(value: unknown): Actor | null {
  try {
    if (typeof value !== 'object' || value === null) return null;
    const kind = (value as { kind?: unknown }).kind;
    if (kind === 'user') return { kind: 'user' };
    if (kind !== 'ai') return null;
    const model = (value as { model?: unknown }).model;
    return typeof model === 'string' && model.length >= 1 ? { kind: 'ai', model } : null;
  } catch {
    return null;
  }
}

interface Inspection {
  readonly problems: string[];
  /** The id as read; absent when its read threw. */
  readonly id?: { readonly value: unknown };
  /** A plain copy of the envelope's fields, made only when there is no problem. */
  readonly copy: Event | null;
}

const UNREADABLE = Symbol('unreadable');

// Every field is read exactly once: a getter or a Proxy may answer differently
// on a second read, or throw, and what was checked must be what is kept.
function inspect(event: unknown): Inspection {
  const problems: string[] = [];
  const record = typeof event === 'object' && event !== null ? (event as Record<string, unknown>) : {};
  const read = (key: string): unknown => {
    try {
      return record[key];
    } catch (error) {
      problems.push(`${key} が読めない: ${errorText(error)}`);
      return UNREADABLE;
    }
  };
  const check = (value: unknown, ok: boolean, label: string) => {
    if (value !== UNREADABLE && !ok) problems.push(label + showValue(value));
  };

  const id = read('id');
  check(id, isUuidV7(id), 'id が uuid v7 でない: ');
  const workId = read('workId');
  check(workId, isUuidV7(workId), 'workId が uuid v7 でない: ');
  const context = read('context');
  check(context, matches(KEBAB, context), 'context が kebab-case でない: ');
  const type = read('type');
  check(type, matches(SNAKE, type), 'type が snake_case でない: ');
  const version = read('schemaVersion');
  const integral = typeof version === 'number' && Number.isInteger(version) && version >= 1;
  check(version, integral, 'schemaVersion が 1 以上の整数でない: ');
  if (integral && version >= VERSION_LIMIT) problems.push(`schemaVersion が 64 bit 整数に収まらない: ${showValue(version)}`);
  const at = read('at');
  check(at, isIsoUtc(at), 'at が ISO 8601 UTC でない: ');
  // null is present and refused; only a missing key skips the check.
  const causationId = read('causationId');
  if (causationId !== undefined) check(causationId, isUuidV7(causationId), 'causationId が uuid v7 でない: ');
  const actorValue = read('actor');
  const actor = actorValue === UNREADABLE ? null : actorOf(actorValue);
  check(actorValue, actor !== null, 'actor が user / ai(model) でない: ');
  if (actor?.kind === 'ai' && hasLoneSurrogate(actor.model)) {
    problems.push(`actor.model に対のないサロゲートがある: ${JSON.stringify(actor.model)}`);
  }
  const payloadValue = read('payload');
  let payload: Json | undefined;
  if (payloadValue === undefined) {
    problems.push('payload が無い');
  } else if (payloadValue !== UNREADABLE) {
    const checked = checkPayload(payloadValue);
    if ('problem' in checked) {
      problems.push(checked.problem);
    } else {
      // The stored copy comes from the very text that was checked.
      payload = JSON.parse(checked.text) as Json;
      const lone = loneSurrogateProblem(payload, 'payload');
      if (lone !== null) problems.push(lone);
    }
  }

  const readId = id === UNREADABLE ? undefined : { value: id };
  if (problems.length > 0 || actor === null || payload === undefined) return { problems, id: readId, copy: null };
  const copy: Event = {
    id: id as string,
    workId: workId as string,
    context: context as string,
    type: type as string,
    schemaVersion: version as number,
    at: at as string,
    actor,
    payload,
    ...(causationId !== undefined ? { causationId: causationId as string } : {}),
  };
  return { problems, id: readId, copy };
}

/** Every problem of one event, in check order; empty when the event is valid. Never throws. */
export function validateEvent(event: unknown): string[] {
  return inspect(event).problems;
}

function listOf(events: unknown): readonly unknown[] | null {
  try {
    return Array.isArray(events) ? Array.from(events as readonly unknown[]) : null;
  } catch {
    return null;
  }
}

/**
 * Collects every problem of the batch, each prefixed by its index, and fails once
 * with `InvalidEventError` (the only error it raises). Otherwise returns plain
 * copies of the events, made from what was checked.
 */
export function checkBatch(events: unknown): Event[] {
  const list = listOf(events);
  if (list === null) throw new InvalidEventError([`バッチがリストでない: ${showValue(events)}`]);
  const problems: string[] = [];
  const copies: Event[] = [];
  const seen = new Set<unknown>();
  list.forEach((event, i) => {
    const prefix = `[${i}] `;
    const inspection = inspect(event);
    for (const p of inspection.problems) problems.push(prefix + p);
    if (inspection.id !== undefined) {
      const id = inspection.id.value;
      if (seen.has(id)) problems.push(`${prefix}同じバッチに id が2回ある: ${typeof id === 'string' ? id : showValue(id)}`);
      seen.add(id);
    }
    if (inspection.copy !== null) copies.push(inspection.copy);
  });
  if (problems.length > 0) throw new InvalidEventError(problems);
  return copies;
}
