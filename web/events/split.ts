import { actorFromKey, actorKey, type Actor } from './actor';
import type { Event } from './event';

export interface RatioRecord {
  readonly user: number;
  readonly ai: number;
  readonly total: number;
  /** user / total, 0 when there is nothing. */
  readonly userRatio: number;
}

export interface ActorStats {
  readonly key: string;
  readonly actor: Actor;
  readonly count: number;
  readonly firstAt: string;
  readonly lastAt: string;
  /** Contexts in the order they first occur for this actor. */
  readonly byContext: ReadonlyMap<string, number>;
}

// Maps, not plain records: a context such as "__proto__" or "123" must neither
// break the fold nor be moved ahead of the others by the engine's key order.
export interface SplitStats {
  readonly overall: RatioRecord;
  /** Contexts in ascending text order. */
  readonly byContext: ReadonlyMap<string, RatioRecord>;
  readonly models: readonly string[];
  readonly actors: readonly ActorStats[];
}

type SplitInput = Pick<Event, 'actor' | 'context' | 'at'>;

export function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

function ratio(user: number, ai: number): RatioRecord {
  const total = user + ai;
  return { user, ai, total, userRatio: total === 0 ? 0 : user / total };
}

/** The author's share in whole percent, halves upwards, computed on integers (29 of 200 is 15). */
export function humanPercent(overall: Pick<RatioRecord, 'user' | 'total'>): number {
  return overall.total === 0 ? 0 : Math.round((overall.user * 100) / overall.total);
}

interface ActorTally {
  count: number;
  firstAt: string;
  lastAt: string;
  byContext: Map<string, number>;
}

function tallyActors(events: readonly SplitInput[]): ActorStats[] {
  const tallies = new Map<string, ActorTally>();
  for (const e of events) {
    const key = actorKey(e.actor);
    const t = tallies.get(key);
    if (!t) {
      tallies.set(key, { count: 1, firstAt: e.at, lastAt: e.at, byContext: new Map([[e.context, 1]]) });
      continue;
    }
    t.count += 1;
    t.byContext.set(e.context, (t.byContext.get(e.context) ?? 0) + 1);
    if (e.at < t.firstAt) t.firstAt = e.at;
    if (e.at > t.lastAt) t.lastAt = e.at;
  }
  return [...tallies.entries()]
    .map(([key, t]) => ({ key, actor: actorFromKey(key), ...t }))
    .sort((a, b) => b.count - a.count || compareText(a.key, b.key));
}

export function splitStats(events: readonly SplitInput[]): SplitStats {
  let user = 0;
  let ai = 0;
  const pairs = new Map<string, { user: number; ai: number }>();
  const models = new Set<string>();
  for (const e of events) {
    const byAuthor = e.actor.kind === 'user';
    if (e.actor.kind === 'ai') models.add(e.actor.model);
    let pair = pairs.get(e.context);
    if (!pair) pairs.set(e.context, (pair = { user: 0, ai: 0 }));
    if (byAuthor) {
      user += 1;
      pair.user += 1;
    } else {
      ai += 1;
      pair.ai += 1;
    }
  }
  const contexts = [...pairs.keys()].sort(compareText);
  return {
    overall: ratio(user, ai),
    byContext: new Map(contexts.map((c) => [c, ratio(pairs.get(c)!.user, pairs.get(c)!.ai)])),
    models: [...models].sort(compareText),
    actors: tallyActors(events),
  };
}
