import { useSyncExternalStore } from 'react';
import type { KitStore } from '../kit';

/** The store's current value; re-renders on every change. */
export function useStoreValue<T>(store: KitStore<T>): T {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}
