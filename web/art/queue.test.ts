import { describe, expect, it } from 'vitest';
import { artKey, artMark } from './mark';
import {
  activeCount,
  addToQueue,
  isQueued,
  markDone,
  markFailed,
  markRunning,
  runningItem,
  type ArtQueueItem,
} from './queue';

const item = (id: string, label = 'p1-2', rough = true) => ({ id, pageNo: 1, label, rough, mark: `m-${id}` });

describe('the art queue', () => {
  const one = markRunning(addToQueue([], item('a')), 'a');

  it('adds an item waiting, and marks it running', () => {
    expect(addToQueue([], item('a'))).toEqual([{ ...item('a'), state: 'waiting' }]);
    expect(one[0].state).toBe('running');
    expect(runningItem(one)?.id).toBe('a');
  });

  it.each<[string, readonly ArtQueueItem[], boolean]>([
    ['a running item', one, true],
    ['a done item', markDone(one, 'a'), false],
    ['a failed item', markFailed(one, 'a', 'refused'), false],
  ])('queued holds for %s: %s', (_name, queue, queued) => {
    expect(isQueued(queue, 'p1-2', true)).toBe(queued);
    expect(activeCount(queue)).toBe(queued ? 1 : 0);
  });

  it('refuses a second request for the same panel and kind, but takes the other kind', () => {
    expect(addToQueue(one, item('b'))).toBe(one);
    const both = addToQueue(one, item('c', 'p1-2', false));
    expect(both.map((i) => i.id)).toEqual(['a', 'c']);
    expect(activeCount(both)).toBe(2);
  });

  it('accepts a new request once the first has ended, keeping the old item', () => {
    const again = addToQueue(markDone(one, 'a'), item('b'));
    expect(again.map((i) => [i.id, i.state])).toEqual([
      ['a', 'done'],
      ['b', 'waiting'],
    ]);
  });

  it('notes a failure and changes nothing else', () => {
    const two = markRunning(addToQueue(one, item('b', 'p2-1')), 'b');
    const failed = markFailed(two, 'b', 'store-failed');
    expect(failed[1]).toEqual({ ...item('b', 'p2-1'), state: 'failed', note: 'store-failed' });
    expect(failed[0]).toBe(two[0]);
    expect(runningItem(markDone(one, 'a'))).toBeNull();
  });
});

describe('mark and key', () => {
  it('marks a run with the label and the last 8 digits of the item id', () => {
    expect(artMark('p1-2', '0190a1b2-c3d4-7e5f-8a6b-00004c1e09ab')).toBe('morvelta-p1-2-4c1e09ab');
  });

  it.each([
    [true, 'w:p1-2:rough'],
    [false, 'w:p1-2:final'],
  ])('keys rough %s as %s', (rough, key) => {
    expect(artKey('w', 'p1-2', rough)).toBe(key);
  });
});
