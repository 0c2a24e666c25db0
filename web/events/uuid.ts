// UUID version 7 texts (RFC 9562 layout), lower case only.
const UUID_V7 = /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const MAX_MS = 0xffffffffffff;

export type IdKind = 'work' | 'panel' | 'character';

export function isUuidV7(value: unknown): value is string {
  return typeof value === 'string' && UUID_V7.test(value);
}

// Declared ids of compiled-in works go through here, so a typo stops the load.
export function idOf(kind: IdKind, id: string): string {
  if (!isUuidV7(id)) throw new TypeError(`${kind} の id が uuid v7 ではない: ${id}`);
  return id;
}

function hex(value: number, digits: number): string {
  return value.toString(16).padStart(digits, '0');
}

export function uuidV7(ms: number, bytes: ArrayLike<number>): string {
  if (!Number.isInteger(ms) || ms < 0 || ms > MAX_MS) {
    throw new RangeError(`uuid v7 の時刻が 48 bit に収まらない: ${ms}`);
  }
  if (bytes.length < 10) {
    throw new RangeError(`uuid v7 に必要な乱数は 10 バイト（渡されたのは ${bytes.length}）`);
  }
  const b = (i: number) => bytes[i] & 0xff;
  const time = hex(ms, 12);
  const tail = [4, 5, 6, 7, 8, 9].map((i) => hex(b(i), 2)).join('');
  return [
    time.slice(0, 8),
    time.slice(8, 12),
    `7${hex((b(0) * 256 + b(1)) % 4096, 3)}`,
    hex((b(2) % 64) + 128, 2) + hex(b(3), 2),
    tail,
  ].join('-');
}
