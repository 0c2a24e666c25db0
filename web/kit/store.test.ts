import { describe, expect, it } from 'vitest';
import { createStore } from './store';

describe('kit store', () => {
  it('replaces the value whole and tells every listener the new value', () => {
    const store = createStore<{ a?: number; b?: number }>({ a: 1 });
    const seen: unknown[] = [];
    store.subscribe((v) => seen.push(v));
    store.set({ b: 2 });
    expect(store.getState()).toEqual({ b: 2 });
    store.update((v) => ({ ...v, a: 3 }));
    expect(seen).toEqual([{ b: 2 }, { b: 2, a: 3 }]);
  });

  it('stops calling a listener once it is removed', () => {
    const store = createStore(0);
    const seen: number[] = [];
    const off = store.subscribe((v) => seen.push(v));
    store.set(1);
    off();
    store.set(2);
    expect(seen).toEqual([1]);
  });

  it.each([
    ['an absent value', undefined],
    ['null', null],
    ['a function', () => 'kept'],
  ])('holds %s as a state', (_name, value) => {
    const store = createStore<unknown>('start');
    store.set(value);
    expect(store.getState()).toBe(value);
  });

  it('update sees the value set just before it', () => {
    const store = createStore(1);
    store.set(5);
    store.update((v) => v * 2);
    expect(store.getState()).toBe(10);
  });
});
