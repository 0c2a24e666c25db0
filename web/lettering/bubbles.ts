// The small bubbles that trail from a thought balloon towards its speaker.
import type { Vector } from './shapes';

export interface ThoughtBubble {
  readonly size: number;
  readonly cxPercent: number;
  readonly cyPercent: number;
}

const FACTORS = [0.3, 0.19, 0.115] as const;

/** Three bubbles, largest first, leaving the box's centre along the tail. */
export function thoughtBubbles(w: number, h: number, v: Vector): ThoughtBubble[] {
  const r = Math.sqrt(w * h);
  let d = Math.hypot((v.x * w) / 2, (v.y * h) / 2) * 0.9;
  return FACTORS.map((factor) => {
    const size = factor * r;
    d += size * 0.46;
    const bubble = { size, cxPercent: 50 + ((v.x * d) / w) * 100, cyPercent: 50 + ((v.y * d) / h) * 100 };
    d += size * 0.56;
    return bubble;
  });
}
