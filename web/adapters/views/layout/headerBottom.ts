// The guide panel hangs below the header. The header's height is not fixed:
// its rows wrap in a narrow window, the error line comes and goes, and the
// update banner above it pushes it down.
import { useCallback, useEffect, useLayoutEffect, useState, type CSSProperties, type RefObject } from 'react';

/** Space between the header and the guide panel, in px. */
export const GUIDE_GAP = 8;

/** The guide panel's top for a header ending `bottom` px down the window; the style sheet's default until measured. */
export function guideTopStyle(bottom: number | null): CSSProperties {
  return (bottom === null ? {} : { '--qv-guide-chat-top': `${bottom + GUIDE_GAP}px` }) as CSSProperties;
}

/** How far down the window the element ends, in whole px; null until it is drawn. */
export function useBottomOf(ref: RefObject<HTMLElement | null>): number | null {
  const [bottom, setBottom] = useState<number | null>(null);
  const measure = useCallback(() => {
    const el = ref.current;
    if (!el) return;
    const next = Math.ceil(el.getBoundingClientRect().bottom);
    setBottom((old) => (old === next ? old : next));
  }, [ref]);
  // After every draw: something above the element may have come or gone.
  useLayoutEffect(measure);
  useEffect(() => {
    const el = ref.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    window.addEventListener('resize', measure);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, [ref, measure]);
  return bottom;
}
