import { describe, expect, it } from 'vitest';
import { idOf, isUuidV7, uuidV7 } from './uuid';

const zeros = new Uint8Array(10);

describe('uuidV7', () => {
  it.each([
    ['max time', 281474976710655, zeros, /^ffffffff-ffff-7000-8000-000000000000$/],
    ['zero time', 0, zeros, /^00000000-0000-7000-8000-000000000000$/],
    ['bytes 0 and 1 at 255', 0, Uint8Array.from([255, 255, 0, 0, 0, 0, 0, 0, 0, 0]), /^[0-9a-f-]{14}7fff-/],
    ['byte 2 at 255', 0, Uint8Array.from([0, 0, 255, 0, 0, 0, 0, 0, 0, 0]), /-7000-bf00-/],
    ['tail bytes', 0x0123456789ab, Uint8Array.from([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99]), /^01234567-89ab-7102-8304-05060708090a$/],
  ])('%s', (_name, ms, bytes, pattern) => {
    const id = uuidV7(ms, bytes);
    expect(id).toMatch(pattern);
    expect(isUuidV7(id)).toBe(true);
  });

  it.each([281474976710656, -1, 1.5, Number.NaN])('refuses the time %s', (ms) => {
    expect(() => uuidV7(ms, zeros)).toThrow(new RangeError(`uuid v7 の時刻が 48 bit に収まらない: ${ms}`));
  });

  it('refuses fewer than 10 random bytes', () => {
    expect(() => uuidV7(0, new Uint8Array(9))).toThrow(RangeError);
    expect(() => uuidV7(0, new Uint8Array(9))).toThrow(/（渡されたのは 9）$/);
  });
});

describe('isUuidV7', () => {
  it.each([
    ['0190a0b0-c0d0-7e0f-8a1b-2c3d4e5f6a7b', true],
    ['0190A0B0-C0D0-7E0F-8A1B-2C3D4E5F6A7B', false],
    ['0190a0b0-c0d0-4e0f-8a1b-2c3d4e5f6a7b', false],
    ['0190a0b0-c0d0-7e0f-ca1b-2c3d4e5f6a7b', false],
    ['0190a0b0c0d07e0f8a1b2c3d4e5f6a7b', false],
    [42, false],
    [undefined, false],
  ])('%s → %s', (value, ok) => expect(isUuidV7(value)).toBe(ok));
});

describe('idOf', () => {
  it('passes a v7 id unchanged', () => {
    const id = '0190a0b0-c0d0-7e0f-8a1b-2c3d4e5f6a7b';
    expect(idOf('panel', id)).toBe(id);
  });
  it('names the kind and the id as it stands', () => {
    expect(() => idOf('character', 'not-an-id')).toThrow(new TypeError('character の id が uuid v7 ではない: not-an-id'));
  });
});
