// `UpdaterBackend`: the update flow's way to the shell's updater and process
// restart over the command bridge. The page-side clients of both are made on
// first use; the install's progress is collected from the host while it runs.
import type { UpdateBackend, UpdateInfo } from '../../update';
import { invoke, type Bridge } from './bridge';
import { SHELL_OPERATIONS } from './commands';

export const UPDATER_OPERATIONS = {
  check: SHELL_OPERATIONS.check,
  downloadAndInstall: SHELL_OPERATIONS.downloadAndInstall,
  progress: SHELL_OPERATIONS.progress,
  restored: SHELL_OPERATIONS.restored,
  restart: SHELL_OPERATIONS.restart,
} as const;

export const CHECK_TIMEOUT_MS = 20_000;
const PROGRESS_POLL_MS = 100;

export type DownloadEvent =
  | { readonly event: 'Started'; readonly contentLength?: number }
  | { readonly event: 'Progress'; readonly chunkLength: number }
  | { readonly event: 'Finished' };

/** What the shell's check answers: a found update, kept for its install. */
export interface UpdateHandle {
  readonly version: string;
  readonly date?: string | null;
  readonly body?: string | null;
  downloadAndInstall(onEvent: (event: DownloadEvent) => void): Promise<void>;
}

interface UpdaterClient {
  check(options: { timeout: number }): Promise<UpdateHandle | null>;
  restored(): Promise<boolean>;
}

interface ProcessClient {
  relaunch(): Promise<void>;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function eventsOf(value: unknown): DownloadEvent[] {
  if (!Array.isArray(value)) return [];
  return value.filter(
    (e): e is DownloadEvent => typeof e === 'object' && e !== null && typeof (e as { event?: unknown }).event === 'string',
  );
}

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

/** The updater's page-side client over the bridge. */
export function updaterClient(bridge: Bridge, pollMs = PROGRESS_POLL_MS): UpdaterClient {
  async function downloadAndInstall(rid: number, onEvent: (event: DownloadEvent) => void): Promise<void> {
    let settled = false;
    const done = invoke(bridge, UPDATER_OPERATIONS.downloadAndInstall, { rid });
    const finished = done.then(
      () => {
        settled = true;
      },
      () => {
        settled = true;
      },
    );
    // The host queues "Finished" before it answers, so one collection after
    // the answer has everything.
    for (;;) {
      await Promise.race([finished, sleep(pollMs)]);
      const last = settled;
      try {
        eventsOf(await invoke(bridge, UPDATER_OPERATIONS.progress, {})).forEach(onEvent);
      } catch {
        // A missed report only delays the bar; the install goes on.
      }
      if (last) break;
    }
    await done;
  }

  return {
    async check({ timeout }) {
      const answer = await invoke(bridge, UPDATER_OPERATIONS.check, { timeout });
      if (answer === null || answer === undefined) return null;
      const record = answer as { rid?: unknown; version?: unknown; date?: unknown; body?: unknown };
      if (typeof record.rid !== 'number' || typeof record.version !== 'string') {
        throw new Error(`更新の確認の答えが読めない: ${JSON.stringify(answer)}`);
      }
      const rid = record.rid;
      return {
        version: record.version,
        date: textOrNull(record.date),
        body: textOrNull(record.body),
        downloadAndInstall: (onEvent) => downloadAndInstall(rid, onEvent),
      };
    },
    async restored() {
      return (await invoke(bridge, UPDATER_OPERATIONS.restored, {})) === true;
    },
  };
}

/** The process add-on's page-side client over the bridge. */
export function processClient(bridge: Bridge): ProcessClient {
  return {
    async relaunch() {
      await invoke(bridge, UPDATER_OPERATIONS.restart, {});
    },
  };
}

/** Download fractions from the install's events: null while the size is unknown. */
export function progressReporter(report: (progress: number | null) => void): (event: DownloadEvent) => void {
  let total = 0;
  let sum = 0;
  return (event) => {
    if (event.event === 'Started') {
      total = event.contentLength ?? 0;
      report(total > 0 ? 0 : null);
    } else if (event.event === 'Progress') {
      sum += event.chunkLength;
      report(total > 0 ? Math.min(1, sum / total) : null);
    } else {
      report(1);
    }
  };
}

export class UpdaterBackend implements UpdateBackend {
  readonly mode = 'updater' as const;
  private updater: UpdaterClient | null = null;
  private process: ProcessClient | null = null;
  private handle: UpdateHandle | null = null;

  constructor(
    private readonly bridge: Bridge,
    private readonly pollMs = PROGRESS_POLL_MS,
  ) {}

  async check(): Promise<UpdateInfo | null> {
    this.updater ??= updaterClient(this.bridge, this.pollMs);
    this.handle = await this.updater.check({ timeout: CHECK_TIMEOUT_MS });
    if (!this.handle) return null;
    return { version: this.handle.version, notes: this.handle.body ?? null, date: this.handle.date ?? null };
  }

  async install(onProgress: (progress: number | null) => void): Promise<void> {
    if (!this.handle) throw new Error('no update');
    await this.handle.downloadAndInstall(progressReporter(onProgress));
  }

  async restored(): Promise<boolean> {
    this.updater ??= updaterClient(this.bridge, this.pollMs);
    return this.updater.restored();
  }

  async relaunch(): Promise<void> {
    this.process ??= processClient(this.bridge);
    await this.process.relaunch();
  }
}
