import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStore } from '../kit';
import { createAppUpdate, type UpdateBackend, type UpdateInfo } from './app-update';

const INFO: UpdateInfo = { version: '0.2.0', notes: '速くなった', date: '2026-12-01T00:00:00Z' };
const NOW = new Date('2026-12-16T10:00:00.000Z');

interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(failure: unknown): void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (failure: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

// A backend whose every call waits for the test to answer it.
function fakeBackend() {
  const checks: Deferred<UpdateInfo | null>[] = [];
  const installs: { done: Deferred<void>; progress: (p: number | null) => void }[] = [];
  const relaunches: Deferred<void>[] = [];
  const backend: UpdateBackend = {
    mode: 'updater',
    check: vi.fn(() => {
      checks.push(deferred());
      return checks[checks.length - 1]!.promise;
    }),
    install: vi.fn((progress: (p: number | null) => void) => {
      installs.push({ done: deferred(), progress });
      return installs[installs.length - 1]!.done.promise;
    }),
    relaunch: vi.fn(() => {
      relaunches.push(deferred());
      return relaunches[relaunches.length - 1]!.promise;
    }),
  };
  return { backend, checks, installs, relaunches };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function controller(backend: UpdateBackend | null, version = async (): Promise<string | null> => '0.1.2') {
  return createAppUpdate({ backend, version, now: () => NOW, intervalMs: 1000 });
}

// Runs a manual check that finds `info`.
async function found(update: ReturnType<typeof controller>, fake: ReturnType<typeof fakeBackend>) {
  const check = update.check(true);
  fake.checks[fake.checks.length - 1]!.resolve(INFO);
  await check;
}

describe('createAppUpdate', () => {
  it('starts idle in the mode of its backend', () => {
    expect(controller(fakeBackend().backend).state.getState()).toEqual({
      mode: 'updater',
      version: null,
      checking: false,
      available: null,
      installing: false,
      progress: null,
      installed: false,
      error: null,
      lastCheckedAt: null,
      restored: false,
    });
    expect(controller(null).state.getState().mode).toBe('none');
  });

  it('keeps its state in the store it is given', () => {
    const update = createAppUpdate({ backend: null, createStore });
    expect(typeof (update.state as ReturnType<typeof createStore>).set).toBe('function');
  });

  describe('start', () => {
    beforeEach(() => {
      vi.useFakeTimers();
    });
    afterEach(() => {
      vi.useRealTimers();
    });

    it('without a backend only reads the version and never checks', async () => {
      const update = controller(null);
      const stop = update.start();
      await vi.advanceTimersByTimeAsync(5000);
      expect(update.state.getState().version).toBe('0.1.2');
      expect(update.state.getState().checking).toBe(false);
      stop();
    });

    it('checks at once, then every interval, until stopped', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      const stop = update.start();
      expect(fake.backend.check).toHaveBeenCalledTimes(1);
      fake.checks[0]!.resolve(null);
      await vi.advanceTimersByTimeAsync(1000);
      expect(fake.backend.check).toHaveBeenCalledTimes(2);
      fake.checks[1]!.resolve(null);
      await vi.advanceTimersByTimeAsync(1000);
      expect(fake.backend.check).toHaveBeenCalledTimes(3);
      stop();
      fake.checks[2]!.resolve(null);
      await vi.advanceTimersByTimeAsync(5000);
      expect(fake.backend.check).toHaveBeenCalledTimes(3);
    });

    it('skips a periodic check that falls on a running one', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      const stop = update.start();
      await vi.advanceTimersByTimeAsync(3000);
      expect(fake.backend.check).toHaveBeenCalledTimes(1);
      stop();
    });

    it.each<[string, () => Promise<boolean>, boolean]>([
      ['put back', async () => true, true],
      ['an ordinary start', async () => false, false],
      ['a failing question', () => Promise.reject(new Error('no shell')), false],
    ])('tells whether the previous version was put back: %s', async (_n, restored, shown) => {
      const backend = { ...fakeBackend().backend, restored: vi.fn(restored) };
      const update = controller(backend);
      const stop = update.start();
      await vi.advanceTimersByTimeAsync(0);
      expect(backend.restored).toHaveBeenCalledTimes(1);
      expect(update.state.getState().restored).toBe(shown);
      stop();
    });

    it('ignores a failing version reader', async () => {
      const update = controller(null, () => Promise.reject(new Error('no shell')));
      update.start();
      await vi.advanceTimersByTimeAsync(0);
      expect(update.state.getState().version).toBeNull();
    });
  });

  describe('check', () => {
    it('sets the found update and the time of the check', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      const check = update.check();
      expect(update.state.getState().checking).toBe(true);
      fake.checks[0]!.resolve(INFO);
      await check;
      expect(update.state.getState()).toMatchObject({
        checking: false,
        available: INFO,
        lastCheckedAt: '2026-12-16T10:00:00.000Z',
      });
    });

    it('clears an earlier update when nothing is found', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      await found(update, fake);
      const check = update.check();
      fake.checks[1]!.resolve(null);
      await check;
      expect(update.state.getState().available).toBeNull();
    });

    it('does nothing while a check or an install runs', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      void update.check();
      void update.check(true);
      expect(fake.backend.check).toHaveBeenCalledTimes(1);
      fake.checks[0]!.resolve(INFO);
      await settle();
      void update.install();
      void update.check(true);
      expect(fake.backend.check).toHaveBeenCalledTimes(1);
    });

    it.each<[string, boolean, unknown]>([
      ['a manual check stores the error', true, { kind: 'check', code: 'unexpected', detail: '繋がらない: refused' }],
      ['an automatic check leaves no trace', false, null],
    ])('%s', async (_name, manual, error) => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      await found(update, fake);
      const check = update.check(manual);
      fake.checks[1]!.reject('繋がらない: refused');
      await check;
      expect(update.state.getState()).toMatchObject({
        checking: false,
        error,
        available: INFO,
        lastCheckedAt: '2026-12-16T10:00:00.000Z',
      });
    });

    it('a successful check clears an install error', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      await found(update, fake);
      const install = update.install();
      fake.installs[0]!.done.reject('署名が合わない');
      await install;
      expect(update.state.getState().error?.kind).toBe('install');
      const check = update.check();
      fake.checks[1]!.resolve(INFO);
      await check;
      expect(update.state.getState().error).toBeNull();
    });
  });

  describe('install', () => {
    it('does nothing without an update or a backend', async () => {
      const fake = fakeBackend();
      await controller(fake.backend).install();
      expect(fake.backend.install).not.toHaveBeenCalled();
      await controller(null).install();
    });

    it('reports progress, marks the install and restarts', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      await found(update, fake);
      const install = update.install();
      expect(update.state.getState()).toMatchObject({ installing: true, progress: null, error: null });
      void update.install();
      expect(fake.backend.install).toHaveBeenCalledTimes(1);
      const seen: (number | null)[] = [];
      update.state.subscribe((s) => seen.push(s.progress));
      for (const p of [0, 0.5, 1]) fake.installs[0]!.progress(p);
      expect(seen).toEqual([0, 0.5, 1]);
      fake.installs[0]!.done.resolve();
      await settle();
      expect(update.state.getState().installed).toBe(true);
      expect(fake.backend.relaunch).toHaveBeenCalledTimes(1);
      fake.relaunches[0]!.resolve();
      await install;
    });

    it('a new install clears the notice of an update that did not start', async () => {
      const fake = fakeBackend();
      const update = controller({ ...fake.backend, restored: async () => true });
      update.start();
      await settle();
      expect(update.state.getState().restored).toBe(true);
      fake.checks[0]!.resolve(INFO);
      await settle();
      void update.install();
      expect(update.state.getState()).toMatchObject({ installing: true, restored: false });
    });

    it('a failed install offers the update again with the error', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      await found(update, fake);
      const install = update.install();
      fake.installs[0]!.done.reject(new Error('HTTP 404'));
      await install;
      expect(update.state.getState()).toMatchObject({
        installing: false,
        installed: false,
        available: INFO,
        error: { kind: 'install', code: 'unexpected', detail: 'HTTP 404' },
      });
      expect(fake.backend.relaunch).not.toHaveBeenCalled();
    });

    it('a restart that fails after the install leaves it installed', async () => {
      const fake = fakeBackend();
      const update = controller(fake.backend);
      await found(update, fake);
      const install = update.install();
      fake.installs[0]!.done.resolve();
      await settle();
      fake.relaunches[0]!.reject('再起動できない: denied');
      await install;
      expect(update.state.getState()).toMatchObject({
        installed: true,
        installing: false,
        error: { kind: 'install', code: 'unexpected', detail: '再起動できない: denied' },
      });
    });
  });
});
