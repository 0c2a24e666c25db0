// The sidebar's right edge: drag, arrow keys or a double click set its width.
// It reports raw widths; the caller clamps them.
import type { KeyboardEvent, PointerEvent } from 'react';
import { useKitText } from './locale';
import { SHELL } from './text';

export const RESIZE_STEP = 16;

export interface ResizerProps {
  readonly width: number;
  readonly min: number;
  readonly max: number;
  readonly defaultWidth: number;
  readonly onPreview: (x: number) => void;
  readonly onCommit: (x: number) => void;
}

/** The width an arrow key asks for, or null for any other key. */
export function keyWidth(key: string, width: number): number | null {
  if (key === 'ArrowLeft') return width - RESIZE_STEP;
  if (key === 'ArrowRight') return width + RESIZE_STEP;
  return null;
}

export function Resizer({ width, min, max, defaultWidth, onPreview, onCommit }: ResizerProps) {
  const t = useKitText(SHELL);
  const captured = (e: PointerEvent<HTMLDivElement>) => e.currentTarget.hasPointerCapture(e.pointerId);
  return (
    <div
      className="qv-resizer"
      role="separator"
      aria-orientation="vertical"
      aria-label={t('resize')}
      aria-valuenow={width}
      aria-valuemin={min}
      aria-valuemax={max}
      tabIndex={0}
      data-testid="sidebar-resizer"
      onPointerDown={(e) => {
        e.preventDefault();
        e.currentTarget.focus();
        e.currentTarget.setPointerCapture(e.pointerId);
      }}
      onPointerMove={(e) => {
        if (captured(e)) onPreview(e.clientX);
      }}
      onPointerUp={(e) => {
        if (!captured(e)) return;
        e.currentTarget.releasePointerCapture(e.pointerId);
        onCommit(e.clientX);
      }}
      onDoubleClick={() => onCommit(defaultWidth)}
      onKeyDown={(e: KeyboardEvent<HTMLDivElement>) => {
        const next = keyWidth(e.key, width);
        if (next === null) return;
        e.preventDefault();
        onCommit(next);
      }}
    />
  );
}
