// The shape in which a compiled work is written down, and how it becomes
// a work, a tier plan and a story.
import type { TierPlan } from '../layout';
import type {
  Angle,
  BalloonType,
  Corner,
  Effect,
  FramePosition,
  PageMetrics,
  Shot,
  Story,
  Tail,
  Work,
} from '../model';

export interface PanelRow {
  readonly label: string;
  readonly shot: Shot;
  readonly angle: Angle;
  readonly weight: number | null;
  readonly fx: readonly Effect[];
  readonly reserve: readonly Corner[];
  readonly cast: readonly { readonly name: string; readonly pos: FramePosition; readonly expr?: string }[];
  readonly balloons?: readonly { readonly text: string; readonly type: BalloonType; readonly tail: Tail | null; readonly w?: number }[];
  readonly sfx?: readonly { readonly text: string; readonly size: number; readonly rot: number }[];
}

/** The written-out prose of one panel: its background and, per cast entry in order, expression and pose. */
export interface Scene {
  readonly bg: string;
  readonly cast?: readonly { readonly expr?: string; readonly pose: string }[];
}

export interface WorkSource {
  readonly tag: string;
  readonly title: string;
  readonly format: string;
  readonly style: string;
  readonly cast: readonly { readonly name: string; readonly age: number }[];
  readonly features: Readonly<Record<string, string>>;
  readonly panels: readonly PanelRow[];
  readonly scenes: Readonly<Record<string, Scene>>;
  readonly notes: readonly string[];
  readonly metrics: readonly PageMetrics[];
  readonly plan: TierPlan;
  readonly story: {
    readonly aim: string;
    readonly body: readonly string[];
    readonly rules: readonly string[];
    readonly castNotes: Readonly<Record<string, string>>;
  };
}

/** A work's written parts as its `prose.ts` and `table.ts` export them. */
export type WorkParts = {
  readonly [K in Exclude<keyof WorkSource, 'tag'> as Uppercase<K>]: WorkSource[K];
};

export function workSource(tag: string, parts: WorkParts): WorkSource {
  return {
    tag,
    title: parts.TITLE,
    format: parts.FORMAT,
    style: parts.STYLE,
    cast: parts.CAST,
    features: parts.FEATURES,
    panels: parts.PANELS,
    scenes: parts.SCENES,
    notes: parts.NOTES,
    metrics: parts.METRICS,
    plan: parts.PLAN,
    story: parts.STORY,
  };
}

/** A work compiled into the studio: the work (`nemu`), its tier plan and its story. */
export interface CompiledWork {
  readonly nemu: Work;
  readonly tiers: TierPlan;
  readonly story: Story;
}
