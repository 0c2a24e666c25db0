import { afterEach, describe, expect, it } from 'vitest';
import { detectRuntime, findBridge } from './bridge';
import { readAppVersion } from './version';
import { fakeBridge, rejecting } from './fake-bridge.test-data';

const scope = globalThis as Record<string, unknown>;

afterEach(() => {
  delete scope.__MORV_BRIDGE__;
});

describe('detectRuntime', () => {
  it.each<[string, unknown, string]>([
    ['no bridge', undefined, 'browser'],
    ['a bridge without invoke', {}, 'browser'],
    ['a bridge whose invoke is no function', { invoke: 'x' }, 'browser'],
    ['the host bridge', { invoke: async () => null }, 'desktop'],
  ])('%s means %s', (_name, bridge, runtime) => {
    if (bridge !== undefined) scope.__MORV_BRIDGE__ = bridge;
    expect(detectRuntime()).toBe(runtime);
  });

  it('is not fooled by a WebKit engine', () => {
    expect(detectRuntime({ webkit: { messageHandlers: {} }, navigator: { userAgent: 'AppleWebKit/605' } })).toBe(
      'browser',
    );
  });
});

describe('readAppVersion', () => {
  it('reads the version through the shell', async () => {
    const bridge = fakeBridge(() => '0.1.2');
    expect(await readAppVersion(bridge)).toBe('0.1.2');
    expect(bridge.calls).toEqual([['app_version', {}]]);
  });

  it.each<[string, () => ReturnType<typeof fakeBridge> | null]>([
    ['no bridge', () => null],
    ['a refused query', () => fakeBridge(rejecting('not allowed'))],
    ['a non-text answer', () => fakeBridge(() => 12)],
  ])('answers null for %s', async (_name, make) => {
    expect(await readAppVersion(make())).toBeNull();
  });

  it('answers null in a page without the bridge', async () => {
    expect(findBridge()).toBeNull();
    expect(await readAppVersion()).toBeNull();
  });
});
