// Turns what the native side rejects a call with into the interface's errors.
import { DuplicateEventError } from '../../events';

const BROKEN_HEADING = 'イベントの外枠が壊れている（端末側）:';

const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.map((v) => (typeof v === 'string' ? v : JSON.stringify(v))) : [];

function plainText(value: unknown): string {
  if (typeof value === 'string') return value;
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

/** The interface error for a rejection value of the native side. */
export function backendError(value: unknown): Error {
  if (value instanceof Error) return value;
  if (typeof value === 'object' && value !== null && !Array.isArray(value) && 'kind' in value) {
    const record = value as { kind: unknown; ids?: unknown; problems?: unknown; message?: unknown };
    if (record.kind === 'duplicate') return new DuplicateEventError(texts(record.ids));
    if (record.kind === 'broken') {
      return new Error(BROKEN_HEADING + texts(record.problems).map((p) => `\n  ${p}`).join(''));
    }
    return new Error(typeof record.message === 'string' ? record.message : plainText(record));
  }
  return new Error(plainText(value));
}

/** Invokes and maps a rejection through `backendError`. */
export async function mapped<T>(call: () => Promise<T>): Promise<T> {
  try {
    return await call();
  } catch (failure) {
    throw backendError(failure);
  }
}
