// Fixtures and hand-released fakes for the controller's tests: every promise
// a fake hands out stays pending until the test passes or fails it.
import { factory, MemoryEventStore, type Event, type EventStore } from '../events';
import type { Page, Panel, Point, Work } from '../model';
import type { ArtGenerationRequest, ArtResult, ImageGenerator } from '../art';
import { createStore } from '../kit';
import { createStudio } from '../studio/controller';
import type { StudioDeps } from '../studio/types';

export const WORK_A = '0199f4c0-0000-7000-8000-0000000000a1';
export const WORK_B = '0199f4c0-0000-7000-8000-0000000000b2';
export const WORK_EMPTY = '0199f4c0-0000-7000-8000-0000000000e0';

function box(x0: number, y0: number, x1: number, y1: number): Point[] {
  return [
    [x1, y0],
    [x0, y0],
    [x0, y1],
    [x1, y1],
  ];
}

function panelId(tag: string, page: number, n: number): string {
  return `0199f4c0-${tag}-7000-8000-${String(page).padStart(6, '0')}${String(n).padStart(6, '0')}`;
}

// Three tiers of two panels, p<page>-1 … p<page>-6; page 1 carries letters.
function page(tag: string, no: number): Page {
  const panels: Panel[] = [];
  for (let k = 0; k < 6; k++) {
    const tier = Math.floor(k / 2);
    const right = k % 2 === 0;
    const x0 = right ? 0.5 : 0.09;
    const y0 = 0.07 + tier * 0.29;
    panels.push({
      id: panelId(tag, no, k + 1),
      label: `p${no}-${k + 1}`,
      camera: { shot: 'bust', angle: 'eye-level' },
      weight: 2,
      poly: box(x0, y0, x0 + 0.41, y0 + 0.28),
    });
  }
  if (no === 1) {
    panels[1] = {
      ...panels[1],
      reserve: ['top-right'],
      balloons: [{ text: 'やあ', at: [0.5, 0.3], type: 'normal', tail: 'bottom' }],
      sfx: [{ text: 'ドン', at: [0.3, 0.74] }],
    };
    panels[2] = { ...panels[2], reserve: ['top'], balloons: [{ text: 'うん', at: [0.6, 0.4], tail: null }] };
  }
  return { page: no, note: '', panels, metrics: { panels: 6, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 1, cov: 0.9 } };
}

export function fixtureWork(id: string, pages: number, tag = id.slice(-4)): Work {
  return {
    id,
    meta: { title: `work ${tag}`, pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', bleedMm: 3, style: 'ink' },
    characters: [],
    pages: Array.from({ length: pages }, (_, k) => page(tag, k + 1)),
  };
}

export interface HeldCall<A, R> {
  readonly args: A;
  /** Runs the real operation now and settles with its outcome. */
  pass(): void;
  answer(value: R): void;
  fail(failure: unknown): void;
}

function hold<A, R>(list: HeldCall<A, R>[], args: A, run: () => Promise<R>): Promise<R> {
  return new Promise<R>((resolve, reject) => {
    list.push({ args, pass: () => void run().then(resolve, reject), answer: resolve, fail: reject });
  });
}

/** An in-memory store whose appends and loads can be held for the test to release. */
export class HeldStore implements EventStore {
  readonly memory = new MemoryEventStore();
  holdAppends = false;
  holdLoads = false;
  readonly appends: HeldCall<readonly Event[], void>[] = [];
  readonly loads: HeldCall<string, Event[]>[] = [];

  append(batch: readonly Event[]): Promise<void> {
    if (!this.holdAppends) return this.memory.append(batch);
    return hold(this.appends, batch, () => this.memory.append(batch));
  }
  load(workId: string): Promise<Event[]> {
    if (!this.holdLoads) return this.memory.load(workId);
    return hold(this.loads, workId, () => this.memory.load(workId));
  }
  loadContext(workId: string, context: string): Promise<Event[]> {
    return this.memory.loadContext(workId, context);
  }
  listWorkIds(): Promise<string[]> {
    return this.memory.listWorkIds();
  }
}

/** Every `generate` waits for the test; `read` and `available` answer from fields. */
export class HeldImageGen implements ImageGenerator {
  readonly generates: HeldCall<ArtGenerationRequest, ArtResult>[] = [];
  urls = new Map<string, string>();
  isAvailable: () => Promise<boolean | null> = async () => true;

  generate(request: ArtGenerationRequest): Promise<ArtResult> {
    return hold(this.generates, request, () => Promise.reject(new Error('no outcome given')));
  }
  async read(sha256: string): Promise<string | null> {
    return this.urls.get(sha256) ?? null;
  }
  available(): Promise<boolean | null> {
    return this.isAvailable();
  }
}

/** Lets every settled promise run its continuations. */
export const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export function harness(extra: Partial<StudioDeps> = {}) {
  const store = new HeldStore();
  const imageGen = new HeldImageGen();
  const studio = createStudio({
    store,
    factory: factory(),
    createStore,
    runtime: 'browser',
    imageGen,
    initialLang: 'ja',
    works: [fixtureWork(WORK_A, 4), fixtureWork(WORK_B, 3), fixtureWork(WORK_EMPTY, 0)],
    ...extra,
  });
  return { studio, store, imageGen, s: () => studio.state.getState() };
}
