// Escape belongs to the topmost open layer only (a menu over the guide over the
// reader): one window listener hands each Escape to that layer alone.
import { useEffect, useRef } from 'react';

/** An open layer: its stacking level, and when it opened. */
export interface OpenLayer {
  readonly level: number;
  readonly opened: number;
}

/** The highest level wins; among equals the one opened last. */
export function topLayer<T extends OpenLayer>(layers: Iterable<T>): T | null {
  let top: T | null = null;
  for (const layer of layers) {
    if (!top || layer.level > top.level || (layer.level === top.level && layer.opened > top.opened)) top = layer;
  }
  return top;
}

interface Entry extends OpenLayer {
  readonly handler: { current: (event: KeyboardEvent) => void };
}

const open = new Set<Entry>();
let opened = 0;

function dispatch(event: KeyboardEvent): void {
  // A field that used the key itself (closing its own editor) keeps it.
  if (event.key !== 'Escape' || event.defaultPrevented) return;
  topLayer(open)?.handler.current(event);
}

/**
 * While enabled, the view is a layer at `level` (its stacking level): Escape
 * reaches the latest `onEscape` only when no higher layer is open.
 */
export function useEscapeLayer(level: number, onEscape: (event: KeyboardEvent) => void, enabled = true): void {
  const handler = useRef(onEscape);
  handler.current = onEscape;
  useEffect(() => {
    if (!enabled) return;
    const entry: Entry = { level, opened: ++opened, handler };
    if (open.size === 0) window.addEventListener('keydown', dispatch);
    open.add(entry);
    return () => {
      open.delete(entry);
      if (open.size === 0) window.removeEventListener('keydown', dispatch);
    };
  }, [level, enabled]);
}

/** Draws nothing; a layer at `level` whose Escape calls the latest `onEscape`. */
export function EscapeListener({ onEscape, level = 0 }: { readonly onEscape: () => void; readonly level?: number }) {
  useEscapeLayer(level, () => onEscape());
  return null;
}
