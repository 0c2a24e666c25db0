import { describe, expect, it } from 'vitest';
import { fakeBridge, rejecting } from './fake-bridge.test-data';
import { progressReporter, UpdaterBackend, type DownloadEvent } from './updater';

const HANDLE = { rid: 3, version: '0.2.0', currentVersion: '0.1.2', date: '2026-12-01T00:00:00Z', body: '速くなった' };

// A host whose install queues `events` and answers once they were all collected
// at least `answerAfterPolls` times over, or fails with `failure`.
function host(events: DownloadEvent[], options: { failure?: string; answerAfterPolls?: number } = {}) {
  let queued: DownloadEvent[] = [];
  let polls = 0;
  let finish: (() => void) | null = null;
  const bridge = fakeBridge((cmd) => {
    switch (cmd) {
      case 'plugin:updater|check':
        return HANDLE;
      case 'plugin:updater|progress': {
        polls += 1;
        const out = queued;
        queued = [];
        if (polls >= (options.answerAfterPolls ?? 0)) finish?.();
        return out;
      }
      case 'plugin:updater|download_and_install':
        queued = [...events];
        return new Promise<null>((resolve, reject) => {
          finish = () => (options.failure ? reject(options.failure) : resolve(null));
          if (!options.answerAfterPolls) finish();
        });
      default:
        return null;
    }
  });
  return bridge;
}

describe('UpdaterBackend', () => {
  it('checks through the shell with the time-out and describes the update', async () => {
    const bridge = fakeBridge(() => HANDLE);
    const backend = new UpdaterBackend(bridge);
    expect(bridge.calls).toEqual([]);
    expect(await backend.check()).toEqual({ version: '0.2.0', notes: '速くなった', date: '2026-12-01T00:00:00Z' });
    expect(bridge.calls).toEqual([['plugin:updater|check', { timeout: 20000 }]]);
  });

  it.each<[string, unknown, unknown]>([
    ['no update', null, null],
    ['no notes or date', { rid: 1, version: '0.2.0' }, { version: '0.2.0', notes: null, date: null }],
  ])('answers %s', async (_name, answer, expected) => {
    expect(await new UpdaterBackend(fakeBridge(() => answer)).check()).toEqual(expected);
  });

  it('passes a failed check on as it came', async () => {
    await expect(new UpdaterBackend(fakeBridge(rejecting('時間切れ: 20000 ms'))).check()).rejects.toBe('時間切れ: 20000 ms');
  });

  it('refuses to install without a found update', async () => {
    await expect(new UpdaterBackend(fakeBridge(() => null)).install(() => {})).rejects.toThrow('no update');
    const backend = new UpdaterBackend(fakeBridge(() => null));
    await backend.check();
    await expect(backend.install(() => {})).rejects.toThrow('no update');
  });

  it('installs the found update and reports its progress in order', async () => {
    const bridge = host(
      [{ event: 'Started', contentLength: 1000 }, { event: 'Progress', chunkLength: 600 }, { event: 'Progress', chunkLength: 400 }, { event: 'Finished' }],
      { answerAfterPolls: 2 },
    );
    const backend = new UpdaterBackend(bridge, 1);
    await backend.check();
    const seen: (number | null)[] = [];
    await backend.install((p) => seen.push(p));
    expect(seen).toEqual([0, 0.6, 1, 1]);
    expect(bridge.calls).toContainEqual(['plugin:updater|download_and_install', { rid: 3 }]);
  });

  it('collects the last events even when the install answers at once', async () => {
    const bridge = host([{ event: 'Started' }, { event: 'Finished' }]);
    const backend = new UpdaterBackend(bridge, 1000);
    await backend.check();
    const seen: (number | null)[] = [];
    await backend.install((p) => seen.push(p));
    expect(seen).toEqual([null, 1]);
  });

  it('fails with the host text after reporting what arrived', async () => {
    const bridge = host([{ event: 'Started', contentLength: 10 }, { event: 'Progress', chunkLength: 10 }], {
      failure: '署名が合わない',
    });
    const backend = new UpdaterBackend(bridge, 1);
    await backend.check();
    const seen: (number | null)[] = [];
    await expect(backend.install((p) => seen.push(p))).rejects.toBe('署名が合わない');
    expect(seen).toEqual([0, 1]);
  });

  it.each<[string, unknown, boolean]>([
    ['put back', true, true],
    ['an ordinary start', false, false],
    ['an answer of another kind', 'yes', false],
  ])('asks the updater whether the previous version was put back: %s', async (_n, answer, restored) => {
    const bridge = fakeBridge(() => answer);
    expect(await new UpdaterBackend(bridge).restored()).toBe(restored);
    expect(bridge.calls).toEqual([['plugin:updater|restored', {}]]);
  });

  it('restarts through the process add-on', async () => {
    const bridge = fakeBridge(() => null);
    await new UpdaterBackend(bridge).relaunch();
    expect(bridge.calls).toEqual([['plugin:process|restart', {}]]);
  });
});

describe('progressReporter', () => {
  const chunks = (n: number): DownloadEvent[] => Array.from({ length: n }, () => ({ event: 'Progress', chunkLength: 300 }));

  it.each<[string, DownloadEvent, (number | null)[]]>([
    ['a known size', { event: 'Started', contentLength: 1000 }, [0, 0.3, 0.6, 0.9, 1, 1]],
    ['no size', { event: 'Started' }, [null, null, null, null, null, 1]],
    ['a zero size', { event: 'Started', contentLength: 0 }, [null, null, null, null, null, 1]],
  ])('with %s', (_name, started, expected) => {
    const seen: (number | null)[] = [];
    const report = progressReporter((p) => seen.push(p));
    for (const event of [started, ...chunks(4), { event: 'Finished' } as const]) report(event);
    expect(seen.map((p) => (p === null ? null : Number(p.toFixed(6))))).toEqual(expected);
  });
});
