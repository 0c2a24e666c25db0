// The host's call before the program ends: the page records what it still
// holds, and the host waits a while for the promise.

const FLUSH_KEY = '__MORV_FLUSH__';

export function offerFlush(scope: object, flush: () => Promise<void>): void {
  (scope as Record<string, unknown>)[FLUSH_KEY] = flush;
}
