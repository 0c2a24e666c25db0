// The update controller's own store when it is given none: one value and its
// listeners, told only when the value really changes.

export interface PlainStore<T> {
  getState(): T;
  subscribe(listener: (value: T) => void): () => void;
  update(fn: (value: T) => T): void;
}

export function createPlainStore<T>(initial: T): PlainStore<T> {
  let value = initial;
  const listeners = new Set<(value: T) => void>();
  return {
    getState: () => value,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    update(fn) {
      const next = fn(value);
      if (Object.is(next, value)) return;
      value = next;
      for (const listener of [...listeners]) listener(next);
    },
  };
}
