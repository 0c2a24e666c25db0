import { describe, expect, it } from 'vitest';
import { aiActor, DuplicateEventError, factory, InvalidEventError, makeEvent, type Event } from '../../events';
import { IpcEventStore, readStorePath } from './event-store';
import { backendError } from './errors';
import { fakeBridge, rejecting } from './fake-bridge.test-data';

const ids = factory();
const event = (): Event =>
  makeEvent(ids, {
    workId: ids.newId(),
    context: 'art',
    type: 'art_generated',
    actor: aiActor('codex'),
    payload: { label: 'p1-2' },
  });

describe('IpcEventStore', () => {
  it('sends a checked batch as events', async () => {
    const bridge = fakeBridge(() => null);
    const batch = [event()];
    await expect(new IpcEventStore(bridge).append(batch)).resolves.toBeUndefined();
    expect(bridge.calls).toEqual([['morv_events_append', { events: batch }]]);
  });

  it('sends nothing for an empty batch', async () => {
    const bridge = fakeBridge(() => null);
    await new IpcEventStore(bridge).append([]);
    expect(bridge.calls).toEqual([]);
  });

  it('sends nothing for a broken batch', async () => {
    const bridge = fakeBridge(() => null);
    const broken = { ...event(), context: 'Check' };
    await expect(new IpcEventStore(bridge).append([broken])).rejects.toThrow(InvalidEventError);
    expect(bridge.calls).toEqual([]);
  });

  it.each<[string, (s: IpcEventStore) => Promise<unknown>, string, object]>([
    ['load', (s) => s.load('w'), 'morv_events_load', { workId: 'w' }],
    ['loadContext', (s) => s.loadContext('w', 'art'), 'morv_events_load_context', { workId: 'w', context: 'art' }],
    ['listWorkIds', (s) => s.listWorkIds(), 'morv_work_ids', {}],
  ])('%s calls its command and gives the list', async (_name, call, cmd, args) => {
    const bridge = fakeBridge(() => ['x']);
    await expect(call(new IpcEventStore(bridge))).resolves.toEqual(['x']);
    expect(bridge.calls).toEqual([[cmd, args]]);
  });

  it('shows a failing load by the store message, never as an object', async () => {
    const store = new IpcEventStore(fakeBridge(rejecting({ kind: 'failed', message: 'database is locked' })));
    await expect(store.load('w')).rejects.toThrow(/^database is locked$/);
  });

  it('maps a duplicate to the same error the memory store raises', async () => {
    const store = new IpcEventStore(fakeBridge(rejecting({ ids: ['a', 'b'], kind: 'duplicate' })));
    const failure = await store.append([event()]).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(DuplicateEventError);
    expect((failure as DuplicateEventError).ids).toEqual(['a', 'b']);
    expect((failure as Error).message).toMatch(/: a, b$/);
  });

  it('reads the store path', async () => {
    const bridge = fakeBridge(() => '/home/u/.local/share/morvelta/events.sqlite3');
    expect(await readStorePath(bridge)).toBe('/home/u/.local/share/morvelta/events.sqlite3');
    expect(bridge.calls).toEqual([['morv_store_path', {}]]);
  });
});

describe('backendError', () => {
  it.each<[string, unknown, string]>([
    ['a duplicate without ids', { kind: 'duplicate' }, '既にある id のイベントを追記しようとした: '],
    [
      'a broken batch',
      { kind: 'broken', problems: ['p1', 'p2'] },
      'イベントの外枠が壊れている（端末側）:\n  p1\n  p2',
    ],
    ['a broken batch without problems', { kind: 'broken' }, 'イベントの外枠が壊れている（端末側）:'],
    ['a failure', { kind: 'failed', message: 'disk full' }, 'disk full'],
    ['a failure without a message', { kind: 'failed' }, '{"kind":"failed"}'],
    ['an unknown kind', { kind: 'odd', message: 'm' }, 'm'],
    ['a plain text', 'unknown command: morv_x', 'unknown command: morv_x'],
    ['a number', 42, '42'],
  ])('turns %s into its message', (_name, value, message) => {
    expect(backendError(value).message).toBe(message);
  });

  it('passes an interface error unchanged', () => {
    const error = new TypeError('bridge gone');
    expect(backendError(error)).toBe(error);
  });

  it('gives an empty id list to a duplicate without ids', () => {
    expect((backendError({ kind: 'duplicate' }) as DuplicateEventError).ids).toEqual([]);
  });
});
