// The desktop event store: the native SQLite store behind the bridge.
import { checkBatch, type Event, type EventStore } from '../../events';
import { invoke, type Bridge } from './bridge';
import { mapped } from './errors';
import { COMMANDS } from './commands';

function listOf<T>(value: unknown, what: string): T[] {
  if (!Array.isArray(value)) throw new Error(`${what}がリストでない: ${JSON.stringify(value) ?? String(value)}`);
  return value as T[];
}

export class IpcEventStore implements EventStore {
  constructor(private readonly bridge: Bridge) {}

  async append(batch: readonly Event[]): Promise<void> {
    // A broken batch never leaves the page, and an empty one needs no trip.
    checkBatch(batch);
    if (batch.length === 0) return;
    await mapped(() => invoke(this.bridge, COMMANDS.eventsAppend, { events: batch }));
  }

  async load(workId: string): Promise<Event[]> {
    return listOf(await mapped(() => invoke(this.bridge, COMMANDS.eventsLoad, { workId })), '記録の読み込み結果');
  }

  async loadContext(workId: string, context: string): Promise<Event[]> {
    const value = await mapped(() => invoke(this.bridge, COMMANDS.eventsLoadContext, { workId, context }));
    return listOf(value, '記録の読み込み結果');
  }

  async listWorkIds(): Promise<string[]> {
    return listOf(await mapped(() => invoke(this.bridge, COMMANDS.workIds)), '作品 id の一覧');
  }
}

/** The path of the event database file. */
export async function readStorePath(bridge: Bridge): Promise<string> {
  const value = await mapped(() => invoke(bridge, COMMANDS.storePath));
  return typeof value === 'string' ? value : String(value);
}
