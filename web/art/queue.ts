// The art queue: items are added and change state, never removed.
import type { ArtFailureKind } from '../events';

export type ArtQueueState = 'waiting' | 'running' | 'done' | 'failed';
/** A failure kind, or "store-failed" when the image came back but its event could not be stored. */
export type ArtQueueNote = ArtFailureKind | 'store-failed';

export interface ArtQueueItem {
  readonly id: string;
  readonly pageNo: number;
  readonly label: string;
  readonly rough: boolean;
  readonly mark: string;
  readonly state: ArtQueueState;
  /** only in state "failed" */
  readonly note?: ArtQueueNote;
}

export type NewArtQueueItem = Omit<ArtQueueItem, 'state' | 'note'>;
type Queue = readonly ArtQueueItem[];

const active = (item: ArtQueueItem) => item.state === 'waiting' || item.state === 'running';

/** True when a request for this label and kind is waiting or running. */
export function isQueued(queue: Queue, label: string, rough: boolean): boolean {
  return queue.some((item) => item.label === label && item.rough === rough && active(item));
}

export function addToQueue(queue: Queue, item: NewArtQueueItem): Queue {
  if (isQueued(queue, item.label, item.rough)) return queue;
  const { id, pageNo, label, rough, mark } = item;
  return [...queue, { id, pageNo, label, rough, mark, state: 'waiting' }];
}

export function runningItem(queue: Queue): ArtQueueItem | null {
  return queue.find((item) => item.state === 'running') ?? null;
}

export function activeCount(queue: Queue): number {
  return queue.filter(active).length;
}

function withState(queue: Queue, id: string, state: ArtQueueState, note?: ArtQueueNote): Queue {
  return queue.map((item) => {
    if (item.id !== id) return item;
    const { note: _old, ...rest } = item;
    return note === undefined ? { ...rest, state } : { ...rest, state, note };
  });
}

export const markRunning = (queue: Queue, id: string): Queue => withState(queue, id, 'running');
export const markDone = (queue: Queue, id: string): Queue => withState(queue, id, 'done');
export const markFailed = (queue: Queue, id: string, note: ArtQueueNote): Queue =>
  withState(queue, id, 'failed', note);
