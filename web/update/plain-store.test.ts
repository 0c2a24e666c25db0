import { describe, expect, it, vi } from 'vitest';
import { createPlainStore } from './plain-store';

describe('createPlainStore', () => {
  it('tells listeners of a new value only, until they leave', () => {
    const store = createPlainStore({ n: 1 });
    const listener = vi.fn();
    const leave = store.subscribe(listener);
    store.update((s) => s);
    expect(listener).not.toHaveBeenCalled();
    store.update(() => ({ n: 2 }));
    expect(listener).toHaveBeenCalledWith({ n: 2 });
    expect(store.getState()).toEqual({ n: 2 });
    leave();
    store.update(() => ({ n: 3 }));
    expect(listener).toHaveBeenCalledTimes(1);
  });
});
