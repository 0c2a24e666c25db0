import { DuplicateEventError } from './errors';
import { eventOrder, type Event } from './event';
import { checkBatch } from './validate';

/** The record as the studio sees it; every failure leaves the store as it was. */
export interface EventStore {
  append(batch: readonly Event[]): Promise<void>;
  load(workId: string): Promise<Event[]>;
  loadContext(workId: string, context: string): Promise<Event[]>;
  listWorkIds(): Promise<string[]>;
}

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    for (const inner of Object.values(value)) deepFreeze(inner);
    Object.freeze(value);
  }
  return value;
}


/** The browser-mode record: lives as long as the page. */
export class MemoryEventStore implements EventStore {
  private readonly events: Event[] = [];
  private readonly ids = new Set<string>();

  // The whole batch is checked and copied before anything is added: the copies
  // share nothing with the caller's objects (extra members are dropped) and are
  // frozen, so the events handed out by `load` cannot be changed in place either.
  async append(batch: readonly Event[]): Promise<void> {
    const copies = checkBatch(batch);
    const known = copies.map((e) => e.id).filter((id) => this.ids.has(id));
    if (known.length > 0) throw new DuplicateEventError(known);
    for (const event of copies) {
      this.events.push(deepFreeze(event));
      this.ids.add(event.id);
    }
  }

  async load(workId: string): Promise<Event[]> {
    return this.events.filter((e) => e.workId === workId).sort(eventOrder);
  }

  async loadContext(workId: string, context: string): Promise<Event[]> {
    return this.events.filter((e) => e.workId === workId && e.context === context).sort(eventOrder);
  }

  // Each work is placed by its first stored event, not by its earliest `at`.
  async listWorkIds(): Promise<string[]> {
    const first = new Map<string, Event>();
    for (const e of this.events) if (!first.has(e.workId)) first.set(e.workId, e);
    return [...first.entries()].sort(([, a], [, b]) => eventOrder(a, b)).map(([workId]) => workId);
  }
}
