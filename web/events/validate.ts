import { isActor } from './actor';
import { InvalidEventError } from './errors';
import { payloadProblem } from './payload';
import { isIsoUtc } from './time';
import { isUuidV7 } from './uuid';

const KEBAB = /^[a-z][a-z0-9]*(-[a-z0-9]+)*$/;
const SNAKE = /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/;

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
    return Object.prototype.toString.call(value);
  }
}

function matches(pattern: RegExp, value: unknown): boolean {
  return typeof value === 'string' && pattern.test(value);
}

/** Every problem of one event, in check order; empty when the event is valid. */
export function validateEvent(event: unknown): string[] {
  const e: Record<string, unknown> =
    typeof event === 'object' && event !== null ? (event as Record<string, unknown>) : {};
  const problems: string[] = [];
  const check = (ok: boolean, label: string, value: unknown) => {
    if (!ok) problems.push(label + showValue(value));
  };
  check(isUuidV7(e.id), 'id が uuid v7 でない: ', e.id);
  check(isUuidV7(e.workId), 'workId が uuid v7 でない: ', e.workId);
  check(matches(KEBAB, e.context), 'context が kebab-case でない: ', e.context);
  check(matches(SNAKE, e.type), 'type が snake_case でない: ', e.type);
  const version = e.schemaVersion;
  check(typeof version === 'number' && Number.isInteger(version) && version >= 1, 'schemaVersion が 1 以上の整数でない: ', version);
  check(isIsoUtc(e.at), 'at が ISO 8601 UTC でない: ', e.at);
  // null is present and refused; only a missing key skips the check.
  if (e.causationId !== undefined) check(isUuidV7(e.causationId), 'causationId が uuid v7 でない: ', e.causationId);
  check(isActor(e.actor), 'actor が user / ai(model) でない: ', e.actor);
  if (e.payload === undefined) {
    problems.push('payload が無い');
  } else {
    const p = payloadProblem(e.payload);
    if (p !== null) problems.push(p);
  }
  return problems;
}

/** Collects every problem of the batch, each prefixed by its index, and fails once. */
export function checkBatch(events: readonly unknown[]): void {
  const problems: string[] = [];
  const seen = new Set<unknown>();
  events.forEach((event, i) => {
    const prefix = `[${i}] `;
    for (const p of validateEvent(event)) problems.push(prefix + p);
    const id = typeof event === 'object' && event !== null ? (event as { id?: unknown }).id : undefined;
    if (seen.has(id)) problems.push(`${prefix}同じバッチに id が2回ある: ${typeof id === "string" ? id : showValue(id)}`);
    seen.add(id);
  });
  if (problems.length > 0) throw new InvalidEventError(problems);
}
