import { describe, expect, it } from 'vitest';
import { authorActor, aiActor } from './actor';
import { eventOrder, factory, makeEvent, type EventInput } from './event';
import { isUuidV7 } from './uuid';
import { validateEvent } from './validate';

const WORK = '0190a0b0-c0d0-7e0f-8a1b-2c3d4e5f6a7b';
const input: EventInput = { workId: WORK, context: 'check', type: 'issue_dismissed', actor: authorActor, payload: { pageNo: 1 } };

function fixedSource(times: number[]) {
  let i = 0;
  return factory({ nowMs: () => times[i++], randomBytes: (n) => new Uint8Array(n).fill(7) });
}

describe('factory', () => {
  it('builds ids and times from the clock and the random source', () => {
    const source = fixedSource([Date.UTC(2024, 4, 1, 10), Date.UTC(2024, 4, 1, 10, 0, 0, 5)]);
    expect(source.newId()).toBe('018f3398-c100-7707-8707-070707070707');
    expect(source.now()).toBe('2024-05-01T10:00:00.005Z');
  });

  it('defaults to the system clock and strong random bytes', () => {
    const source = factory();
    expect(isUuidV7(source.newId())).toBe(true);
    expect(source.now()).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
    expect(source.newId()).not.toBe(source.newId());
  });
});

describe('makeEvent', () => {
  it('makes a valid event with fields in order, reading the id before the time', () => {
    const event = makeEvent(fixedSource([1000, 2000]), input);
    expect(Object.keys(event)).toEqual(['id', 'workId', 'context', 'type', 'schemaVersion', 'at', 'actor', 'payload']);
    expect(event.id.startsWith('00000000-03e8-')).toBe(true);
    expect(event.at).toBe('1970-01-01T00:00:02.000Z');
    expect(event.schemaVersion).toBe(1);
    expect(validateEvent(event)).toEqual([]);
  });

  it.each([
    ['empty', '', false],
    ['null', null, false],
    ['absent', undefined, false],
    ['a cause', WORK, true],
  ])('causationId %s → key present: %s', (_name, causationId, present) => {
    const event = makeEvent(factory(), { ...input, actor: aiActor('codex'), causationId });
    expect('causationId' in event).toBe(present);
    expect(Object.keys(event).at(-1)).toBe(present ? 'causationId' : 'payload');
  });
});

describe('eventOrder', () => {
  it.each([
    ['2024-05-01T10:00:00.500Z', '2024-05-01T10:00:00Z', -1],
    ['2024-05-01T10:00:00Z', '2024-05-01T10:00:00.500Z', 1],
    ['2024-05-01T10:00:00Z', '2024-05-01T10:00:00Z', 0],
  ])('%s vs %s → %d', (a, b, order) => expect(eventOrder({ at: a }, { at: b })).toBe(order));
});
