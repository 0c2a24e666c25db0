// A panel or layer outline: a polygon in view units over its own box.
import type { CSSProperties } from 'react';
import { VIEW_WIDTH, type Outline } from '../../../views';

export interface OutlineViewProps {
  readonly outline: Outline;
  /** Page height in view units. */
  readonly viewHeight: number;
  readonly className: 'pframe' | 'lframe';
  readonly style?: CSSProperties;
}

export function OutlineView({ outline, viewHeight, className, style }: OutlineViewProps) {
  const { box, points } = outline;
  const viewBox = [box.x * VIEW_WIDTH, box.y * viewHeight, box.w * VIEW_WIDTH, box.h * viewHeight].join(' ');
  const pts = points.map(([x, y]) => `${x * VIEW_WIDTH},${y * viewHeight}`).join(' ');
  return (
    <svg
      className={className}
      viewBox={viewBox}
      preserveAspectRatio="none"
      aria-hidden="true"
      style={{ position: 'absolute', overflow: 'visible', ...style }}
    >
      <polygon points={pts} fill="none" strokeWidth={outline.strokeWidth} />
    </svg>
  );
}
