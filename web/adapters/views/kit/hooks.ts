// Hooks that bind a view to outside state; each undoes its own listeners
// when the view goes away.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from 'react';

/** What a view needs of a store to follow it. */
export interface ReadableStore<T> {
  getState(): T;
  subscribe(listener: (value: T) => void): () => void;
}

export function useStoreState<T>(store: ReadableStore<T>): T {
  const subscribe = useCallback((onChange: () => void) => store.subscribe(() => onChange()), [store]);
  // Called through the store, so a store written as a class keeps its `this`.
  const snapshot = useCallback(() => store.getState(), [store]);
  return useSyncExternalStore(subscribe, snapshot, snapshot);
}

// Mount-only on purpose: the effect must not rerun on every draw.
export function useOnMount(effect: () => void | (() => void)): void {
  useEffect(effect, []);
}

/** Calls the latest handler for every key pressed in the window while enabled. */
export function useKeyListener(handler: (event: KeyboardEvent) => void, enabled = true): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    if (!enabled) return;
    const listen = (event: KeyboardEvent) => latest.current(event);
    window.addEventListener('keydown', listen);
    return () => window.removeEventListener('keydown', listen);
  }, [enabled]);
}

export interface Size {
  readonly width: number;
  readonly height: number;
}

const UNMEASURED: Size = { width: 0, height: 0 };

/** Follows the content box of the element behind `ref`; 0 × 0 until it is measured. */
export function useContentSize(ref: RefObject<Element | null>): Size {
  const [size, setSize] = useState<Size>(UNMEASURED);
  // Measured before paint, so the first frame already has the right size.
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const rect = entries[entries.length - 1]?.contentRect;
      if (!rect) return;
      setSize((old) => (old.width === rect.width && old.height === rect.height ? old : { width: rect.width, height: rect.height }));
    });
    observer.observe(element, { box: 'content-box' });
    return () => observer.disconnect();
  }, [ref]);
  return size;
}

export const STICK_THRESHOLD = 80;

/** Whether a list scrolled this far counts as resting at its bottom. */
export function isStuck(scrollHeight: number, scrollTop: number, clientHeight: number): boolean {
  return scrollHeight - scrollTop - clientHeight < STICK_THRESHOLD;
}

/** Keeps a message list at its bottom unless the reader has scrolled up. */
export function useStickToBottom<T extends HTMLElement>(dependency: unknown) {
  const ref = useRef<T | null>(null);
  const stuck = useRef(true);
  const [below, setBelow] = useState(false);
  const measure = useCallback(() => {
    const el = ref.current;
    if (!el) return;
    stuck.current = isStuck(el.scrollHeight, el.scrollTop, el.clientHeight);
    setBelow(!stuck.current);
  }, []);
  useLayoutEffect(() => {
    const el = ref.current;
    if (el && stuck.current) el.scrollTop = el.scrollHeight;
    measure();
  }, [dependency, measure]);
  const jump = useCallback(() => {
    stuck.current = true;
    setBelow(false);
    ref.current?.scrollTo({ top: ref.current.scrollHeight, behavior: 'smooth' });
  }, []);
  return { ref, onScroll: measure, below, jump };
}
