// The host's command bridge, and the one test of whether the page runs on the
// desktop: the host injects __MORV_BRIDGE__ before any page script runs. A
// WebKit engine alone proves nothing, so the test never looks at the engine.

export interface Bridge {
  invoke(cmd: string, args: object): Promise<unknown>;
}

export type Runtime = 'desktop' | 'browser';

const BRIDGE_KEY = '__MORV_BRIDGE__';

/** The host's bridge in `scope`, or null when there is none. */
export function findBridge(scope: object = globalThis): Bridge | null {
  const candidate = (scope as Record<string, unknown>)[BRIDGE_KEY];
  if (typeof candidate !== 'object' || candidate === null) return null;
  return typeof (candidate as Partial<Bridge>).invoke === 'function' ? (candidate as Bridge) : null;
}

export function detectRuntime(scope: object = globalThis): Runtime {
  return findBridge(scope) ? 'desktop' : 'browser';
}

/** Calls one command; a bridge that throws instead of rejecting still rejects. */
export async function invoke(bridge: Bridge, cmd: string, args: object = {}): Promise<unknown> {
  return bridge.invoke(cmd, args);
}
