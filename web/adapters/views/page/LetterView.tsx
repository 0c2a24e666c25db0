// One letter over the page (balloon or sound effect), and its dragging.
import { memo, useState, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import type { LetterRef } from '../../../lettering';
import type { Point, WritingMode } from '../../../model';
import { BalloonView } from './BalloonView';
import { clientToPage, dropAnchor, keepOnPage } from './drag';
import type { LetterPlan } from '../../../views';

export interface LetterViewProps {
  readonly letter: LetterPlan;
  readonly pageNo: number;
  readonly pw: number;
  readonly ph: number;
  readonly writingMode: WritingMode;
  readonly selected: boolean;
  /** The page box, whose client rectangle anchors a drag. */
  readonly pageRef: RefObject<HTMLElement | null>;
  readonly onPickLetter?: (ref: LetterRef) => void;
  readonly onMoveLetter?: (ref: LetterRef, at: [number, number]) => void;
}

export function letterRefOf(letter: LetterPlan, pageNo: number): LetterRef {
  return { pageNo, label: letter.label, kind: letter.kind, index: letter.index };
}

const pct = (v: number) => `${v * 100}%`;

// Drawn again only when its props change, so a key typed into one letter leaves the others be.
export const LetterView = memo(function LetterView(props: LetterViewProps) {
  const { letter, pw, ph, onPickLetter, onMoveLetter } = props;
  const [dragAt, setDragAt] = useState<Point | null>(null);
  const ref = letterRefOf(letter, props.pageNo);
  const movable = !!onMoveLetter;

  const onPointerDown = (e: ReactPointerEvent<HTMLElement>) => {
    // The press keeps the focus (no default action while dragging), so a field
    // being typed in is left here, before the pick changes what it edits, as a
    // press anywhere else would leave it.
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && !e.currentTarget.contains(focused)) focused.blur();
    onPickLetter?.(ref);
    if (!onMoveLetter) return;
    e.preventDefault();
    e.stopPropagation();
    const rect = props.pageRef.current?.getBoundingClientRect();
    if (!rect) return;
    const el = e.currentTarget;
    let moved = false;
    try {
      el.setPointerCapture(e.pointerId);
    } catch {
      // a pointer that is already gone still ends with pointer up or cancel
    }
    // A letter dropped past the edge would be clipped away for good, so its
    // whole box stays on the page, as drawn (rotated) when the drag starts.
    const drawn = el.getBoundingClientRect();
    const half: Point = [drawn.width / 2 / pw, drawn.height / 2 / ph];
    const toPage = (ev: PointerEvent) => keepOnPage(clientToPage(ev.clientX, ev.clientY, rect, pw, ph), half);
    const move = (ev: PointerEvent) => {
      moved = true;
      setDragAt(toPage(ev));
    };
    const end = (ev: PointerEvent) => {
      el.removeEventListener('pointermove', move);
      el.removeEventListener('pointerup', end);
      el.removeEventListener('pointercancel', end);
      setDragAt(null);
      const at = dropAnchor(moved, toPage(ev), letter.panelBox);
      if (at) onMoveLetter(ref, [at[0], at[1]]);
    };
    el.addEventListener('pointermove', move);
    el.addEventListener('pointerup', end);
    el.addEventListener('pointercancel', end);
  };

  const [x, y] = dragAt ?? letter.at;
  const position = { left: pct(x), top: pct(y) };
  const wired = onPickLetter || onMoveLetter ? onPointerDown : undefined;

  if (letter.balloon) {
    return (
      <BalloonView
        balloon={letter.balloon}
        text={letter.text}
        pw={pw}
        writingMode={props.writingMode}
        position={position}
        selected={props.selected}
        movable={movable}
        onPointerDown={wired}
      />
    );
  }
  const sfx = letter.sfx ?? { fontEm: 0, rotate: 0 };
  const className = ['sfx', props.selected && 'sel', movable && 'grab'].filter(Boolean).join(' ');
  return (
    <div
      className={className}
      onPointerDown={wired}
      style={{
        position: 'absolute',
        ...position,
        writingMode: props.writingMode === 'vertical' ? 'vertical-rl' : 'horizontal-tb',
        fontSize: `${sfx.fontEm}em`,
        transform: `translate(-50%, -50%) rotate(${sfx.rotate}deg)`,
        whiteSpace: 'pre',
      }}
    >
      {letter.text}
    </div>
  );
});
