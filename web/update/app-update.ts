// The update controller: holds the update state, checks at start and then
// periodically, and installs on the author's request, then restarts.
import { toAiCliError } from './ai-cli-error';
import { createPlainStore, type PlainStore } from './plain-store';

export interface UpdateInfo {
  readonly version: string;
  readonly notes: string | null;
  readonly date: string | null;
}

export interface UpdateError {
  readonly kind: 'check' | 'install';
  readonly code: string;
  readonly detail: string;
}

export type UpdateMode = 'updater' | 'none';

export interface UpdateState {
  readonly mode: UpdateMode;
  readonly version: string | null;
  readonly checking: boolean;
  readonly available: UpdateInfo | null;
  readonly installing: boolean;
  /** Download fraction from 0 to 1; null while the size is unknown. */
  readonly progress: number | null;
  readonly installed: boolean;
  readonly error: UpdateError | null;
  readonly lastCheckedAt: string | null;
  /** This run is the previous version, put back because the installed update did not start. */
  readonly restored: boolean;
}

/** What drives the shell's updater and restart; absent in a browser. */
export interface UpdateBackend {
  readonly mode: 'updater';
  check(): Promise<UpdateInfo | null>;
  install(onProgress: (progress: number | null) => void): Promise<void>;
  relaunch(): Promise<void>;
  /** Whether this run is the previous version, put back by a restart into an update that did not start. */
  restored?(): Promise<boolean>;
}

/** The operations the controller needs of a store; the kit's store has them too. */
export type UpdateStore<T> = Pick<PlainStore<T>, 'getState' | 'subscribe' | 'update'>;

export interface AppUpdateOptions {
  readonly backend?: UpdateBackend | null;
  readonly version?: () => Promise<string | null>;
  readonly createStore?: <T>(initial: T) => UpdateStore<T>;
  readonly now?: () => Date;
  readonly intervalMs?: number;
}

export interface AppUpdate {
  readonly state: UpdateStore<UpdateState>;
  check(manual?: boolean): Promise<void>;
  install(): Promise<void>;
  /** Begins the automatic checks; the result stops them. */
  start(): () => void;
}

export const CHECK_INTERVAL_MS = 24 * 60 * 60 * 1000;

export function initialUpdateState(mode: UpdateMode): UpdateState {
  return {
    mode,
    version: null,
    checking: false,
    available: null,
    installing: false,
    progress: null,
    installed: false,
    error: null,
    lastCheckedAt: null,
    restored: false,
  };
}

export function createAppUpdate(options: AppUpdateOptions = {}): AppUpdate {
  const backend = options.backend ?? null;
  const make = options.createStore ?? createPlainStore;
  const now = options.now ?? (() => new Date());
  const intervalMs = options.intervalMs ?? CHECK_INTERVAL_MS;
  const state = make<UpdateState>(initialUpdateState(backend ? backend.mode : 'none'));
  const merge = (change: Partial<UpdateState>) => state.update((s) => ({ ...s, ...change }));

  async function check(manual = false): Promise<void> {
    const current = state.getState();
    if (!backend || current.checking || current.installing) return;
    merge({ checking: true, error: null });
    try {
      const available = (await backend.check()) ?? null;
      merge({ checking: false, available, lastCheckedAt: now().toISOString() });
    } catch (failure) {
      const error = toAiCliError(failure);
      // An automatic check that fails leaves no trace.
      merge({
        checking: false,
        error: manual ? { kind: 'check', code: error.code, detail: error.detail ?? '' } : null,
      });
    }
  }

  async function install(): Promise<void> {
    const current = state.getState();
    if (!backend || current.available === null || current.installing) return;
    merge({ installing: true, progress: null, error: null, restored: false });
    try {
      await backend.install((progress) => merge({ progress }));
      merge({ installed: true });
      await backend.relaunch();
    } catch (failure) {
      const error = toAiCliError(failure);
      merge({ installing: false, error: { kind: 'install', code: error.code, detail: error.detail ?? '' } });
    }
  }

  function start(): () => void {
    if (options.version) {
      options.version().then(
        (version) => merge({ version }),
        () => {},
      );
    }
    if (!backend) return () => {};
    backend.restored?.().then(
      (restored) => {
        if (restored) merge({ restored: true });
      },
      () => {},
    );
    void check();
    const timer = setInterval(() => void check(), intervalMs);
    return () => clearInterval(timer);
  }

  return { state, check, install, start };
}
