// Content-box size of an element, kept current by a resize observer.
import { useLayoutEffect, useState, type RefObject } from 'react';

export interface ContentSize {
  readonly width: number;
  readonly height: number;
}

const NONE: ContentSize = { width: 0, height: 0 };

/** 0 × 0 until the element is first observed. */
export function useContentSize(ref: RefObject<HTMLElement | null>): ContentSize {
  const [size, setSize] = useState<ContentSize>(NONE);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const rect = entries[entries.length - 1]?.contentRect;
      if (!rect) return;
      setSize((old) => (old.width === rect.width && old.height === rect.height ? old : { width: rect.width, height: rect.height }));
    });
    observer.observe(el, { box: 'content-box' });
    return () => observer.disconnect();
  }, [ref]);
  return size;
}
