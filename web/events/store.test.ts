import { describe, expect, it } from 'vitest';
import { authorActor } from './actor';
import { DuplicateEventError, InvalidEventError } from './errors';
import type { Event } from './event';
import { MemoryEventStore } from './store';

const ID = (n: number) => `0190a0b0-c0d0-7e0f-8a1b-${String(n).padStart(12, '0')}`;
const WORK_A = ID(900);
const WORK_B = ID(901);

function ev(n: number, at: string, extra: Partial<Event> = {}): Event {
  return { id: ID(n), workId: WORK_A, context: 'check', type: 'issue_dismissed', schemaVersion: 1, at, actor: authorActor, payload: { n }, ...extra };
}
const ids = (events: Event[]) => events.map((e) => e.id);

describe('MemoryEventStore append', () => {
  it('refuses a batch whose second event is stored already, storing neither', async () => {
    const store = new MemoryEventStore();
    await store.append([ev(2, '2024-05-01T09:00:00Z')]);
    const failure = store.append([ev(1, '2024-05-01T10:00:00Z'), ev(2, '2024-05-01T10:00:00Z')]);
    await expect(failure).rejects.toBeInstanceOf(DuplicateEventError);
    await expect(failure).rejects.toMatchObject({ ids: [ID(2)] });
    expect(ids(await store.load(WORK_A))).toEqual([ID(2)]);
  });

  it('names the id in the message when one event is appended twice', async () => {
    const store = new MemoryEventStore();
    await store.append([ev(1, '2024-05-01T10:00:00Z')]);
    await expect(store.append([ev(1, '2024-05-01T10:00:00Z')])).rejects.toThrow(
      `既にある id のイベントを追記しようとした: ${ID(1)}`,
    );
  });

  it('refuses a batch with one broken event, storing none of it', async () => {
    const store = new MemoryEventStore();
    await expect(store.append([ev(1, '2024-05-01T10:00:00Z'), ev(2, '2024-05-01T24:00:00Z')])).rejects.toBeInstanceOf(
      InvalidEventError,
    );
    expect(await store.load(WORK_A)).toEqual([]);
    expect(await store.listWorkIds()).toEqual([]);
  });

  it('accepts an empty batch', async () => {
    const store = new MemoryEventStore();
    await store.append([]);
    expect(await store.listWorkIds()).toEqual([]);
  });

  it('keeps its own copy of the payload', async () => {
    const store = new MemoryEventStore();
    const payload = { panels: ['p1-1'] };
    await store.append([ev(1, '2024-05-01T10:00:00Z', { payload })]);
    payload.panels.push('p1-2');
    expect((await store.load(WORK_A))[0].payload).toEqual({ panels: ['p1-1'] });
  });
});

describe('MemoryEventStore append, all or nothing', () => {
  it('stores a whole batch whose events carry extra members it cannot copy, dropping them', async () => {
    const store = new MemoryEventStore();
    const withExtras = [
      ev(1, '2024-05-01T10:00:00Z'),
      { ...ev(2, '2024-05-01T10:00:00Z'), extra: new Uint8Array([1]) },
      ev(3, '2024-05-01T10:00:00Z', { actor: { kind: 'user', note: new Uint8Array([2]) } as Event['actor'] }),
    ];
    await store.append(withExtras);
    const loaded = await store.load(WORK_A);
    expect(loaded).toEqual([ev(1, '2024-05-01T10:00:00Z'), ev(2, '2024-05-01T10:00:00Z'), ev(3, '2024-05-01T10:00:00Z')]);
    expect(Object.keys(loaded[1])).not.toContain('extra');
  });

  it('stores what it checked, reading each field once', async () => {
    let reads = 0;
    const shifting = { ...ev(1, '2024-05-01T10:00:00Z') };
    Object.defineProperty(shifting, 'id', { enumerable: true, get: () => ID(10 + reads++) });
    const store = new MemoryEventStore();
    await store.append([shifting]);
    const [stored] = await store.load(WORK_A);
    await expect(store.append([ev(0, '2024-05-01T11:00:00Z', { id: stored.id })])).rejects.toBeInstanceOf(
      DuplicateEventError,
    );
    expect(ids(await store.load(WORK_A))).toEqual([stored.id]);
  });

  const throwing = new Proxy({}, { get() { throw new Error('boom'); } });
  it.each<[string, unknown]>([
    ['an event whose reads throw', [ev(1, '2024-05-01T10:00:00Z'), throwing]],
    ['a payload whose reads throw', [ev(1, '2024-05-01T10:00:00Z'), ev(2, '2024-05-01T10:00:00Z', { payload: throwing as Event['payload'] })]],
    ['something that is not a list', { 0: ev(1, '2024-05-01T10:00:00Z'), length: 1 }],
    ['null', null],
  ])('refuses %s with the invalid-event error and changes nothing', async (_name, batch) => {
    const store = new MemoryEventStore();
    await store.append([ev(9, '2024-05-01T09:00:00Z')]);
    await expect(store.append(batch as Event[])).rejects.toBeInstanceOf(InvalidEventError);
    expect(ids(await store.load(WORK_A))).toEqual([ID(9)]);
    await store.append([ev(1, '2024-05-01T10:00:00Z')]);
    expect(ids(await store.load(WORK_A))).toEqual([ID(9), ID(1)]);
  });
});

describe('MemoryEventStore load', () => {
  it('sorts by time stably: equal times keep append order, a smaller later time loads first', async () => {
    const store = new MemoryEventStore();
    await store.append([ev(1, '2024-05-01T10:00:00Z'), ev(2, '2024-05-01T10:00:00Z')]);
    await store.append([ev(3, '2024-05-01T09:00:00Z'), ev(4, '2024-05-01T10:00:00Z', { workId: WORK_B })]);
    expect(ids(await store.load(WORK_A))).toEqual([ID(3), ID(1), ID(2)]);
  });

  it('filters by work and context', async () => {
    const store = new MemoryEventStore();
    await store.append([
      ev(1, '2024-05-01T10:00:00Z', { context: 'art' }),
      ev(2, '2024-05-01T09:00:00Z', { context: 'check' }),
      ev(3, '2024-05-01T08:00:00Z', { context: 'art', workId: WORK_B }),
      ev(4, '2024-05-01T07:00:00Z', { context: 'art' }),
    ]);
    expect(ids(await store.loadContext(WORK_A, 'art'))).toEqual([ID(4), ID(1)]);
    expect(await store.loadContext(WORK_A, 'press')).toEqual([]);
  });

  it.each([
    [
      'B at 10:00, then A at 09:00 and 11:00',
      [[WORK_B, '2024-05-01T10:00:00Z'], [WORK_A, '2024-05-01T09:00:00Z'], [WORK_A, '2024-05-01T11:00:00Z']],
      [WORK_A, WORK_B],
    ],
    [
      'A at 11:00, then A at 09:00 and B at 10:00',
      [[WORK_A, '2024-05-01T11:00:00Z'], [WORK_A, '2024-05-01T09:00:00Z'], [WORK_B, '2024-05-01T10:00:00Z']],
      [WORK_B, WORK_A],
    ],
  ])('lists works by their first stored event: %s', async (_name, rows, expected) => {
    const store = new MemoryEventStore();
    for (const [i, [workId, at]] of rows.entries()) await store.append([ev(i + 1, at, { workId })]);
    expect(await store.listWorkIds()).toEqual(expected);
  });
});
