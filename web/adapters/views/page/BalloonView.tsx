// A balloon: its text measured after layout, the box fitted around it and the
// seeded outline drawn to that box.
import { useLayoutEffect, useRef, useState, type CSSProperties, type PointerEvent } from 'react';
import { balloonShape, fitBox, outlinePath, ringCount, tailVector, thoughtBubbles } from '../../../lettering';
import type { WritingMode } from '../../../model';
import type { BalloonPlan } from '../../../views';

/** Outline stroke as a fraction of the page's pixel width. */
const STROKE = 0.00302;

export function balloonStroke(pw: number): string {
  return (pw * STROKE).toFixed(2);
}

export function balloonExtent(maxHeight: number | null, writingMode: WritingMode): CSSProperties {
  if (maxHeight === null) return {};
  return writingMode === 'vertical' ? { maxHeight: `${maxHeight}%` } : { maxWidth: `${maxHeight}%` };
}

export interface BalloonViewProps {
  readonly balloon: BalloonPlan;
  readonly text: string;
  readonly pw: number;
  readonly writingMode: WritingMode;
  /** Left and top of the element, already in page percentages. */
  readonly position: CSSProperties;
  readonly selected: boolean;
  readonly movable: boolean;
  readonly onPointerDown?: (e: PointerEvent<HTMLElement>) => void;
  /** A measured text size, for drawing without a layout pass. */
  readonly measured?: { readonly w: number; readonly h: number };
}

export function BalloonView(props: BalloonViewProps) {
  const { balloon, text, pw, writingMode } = props;
  const type = balloon.type ?? 'normal';
  const shape = balloonShape(type);
  const textRef = useRef<HTMLSpanElement>(null);
  const [measured, setMeasured] = useState(props.measured ?? null);

  useLayoutEffect(() => {
    const el = textRef.current;
    if (el) setMeasured({ w: el.offsetWidth, h: el.offsetHeight });
  }, [text, type, pw, writingMode]);

  const fitted = shape && measured ? fitBox(measured.w, measured.h, shape) : null;
  const tail = tailVector(balloon.tail);
  const stroke = balloonStroke(pw);
  const className = ['balloon', type, props.selected && 'sel', props.movable && 'grab'].filter(Boolean).join(' ');

  return (
    <div
      className={className}
      onPointerDown={props.onPointerDown}
      style={{
        position: 'absolute',
        writingMode: writingMode === 'vertical' ? 'vertical-rl' : 'horizontal-tb',
        transform: 'translate(-50%, -50%)',
        ...props.position,
        ...balloonExtent(balloon.maxHeight, writingMode),
        ...(fitted ? { padding: `${fitted.padY}px ${fitted.padX}px` } : {}),
      }}
    >
      {shape && fitted && (
        <svg
          className="bshape"
          viewBox={`0 0 ${fitted.w} ${fitted.h}`}
          aria-hidden="true"
          style={{ position: 'absolute', left: 0, top: 0, width: fitted.w, height: fitted.h, overflow: 'visible' }}
        >
          {Array.from({ length: ringCount(shape) }, (_, ring) => (
            <path key={ring} d={outlinePath(fitted.w, fitted.h, shape, balloon.seed, tail, ring)} strokeWidth={stroke} />
          ))}
        </svg>
      )}
      {type === 'thought' &&
        tail &&
        fitted &&
        thoughtBubbles(fitted.w, fitted.h, tail).map((b, i) => (
          <span
            key={i}
            className="bubble"
            style={{
              position: 'absolute',
              left: `${b.cxPercent}%`,
              top: `${b.cyPercent}%`,
              width: b.size,
              height: b.size,
              transform: 'translate(-50%, -50%)',
              borderWidth: `${stroke}px`,
            }}
          />
        ))}
      <span ref={textRef} className="btext" style={{ display: 'block', position: 'relative', whiteSpace: 'pre' }}>
        {text}
      </span>
    </div>
  );
}
