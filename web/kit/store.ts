import { createStore as createVanillaStore } from 'zustand/vanilla';

/** One value that views read by subscription and controllers replace whole. */
export interface KitStore<T> {
  getState(): T;
  /** The listener gets the new value after every change; the result removes it. */
  subscribe(listener: (value: T) => void): () => void;
  set(value: T): void;
  update(fn: (value: T) => T): void;
}

export function createStore<T>(initial: T): KitStore<T> {
  const inner = createVanillaStore<T>()(() => initial);
  // Always replace: the container would otherwise merge objects, and an absent
  // value is a state like any other. Wrapping keeps a function value from being
  // taken for an updater.
  return {
    getState: () => inner.getState(),
    subscribe: (listener) => inner.subscribe((value) => listener(value)),
    set: (value) => inner.setState(() => value, true),
    update: (fn) => inner.setState((value) => fn(value), true),
  };
}
