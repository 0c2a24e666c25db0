// The art request flow, written against the few things it needs from the
// studio controller so it runs the same with a fake generator in tests.
import { aiActor, type Actor, type Event, type StudioEventInput } from '../events';
import { paper, type Language, type Work } from '../model';
import { artFailureText } from './failure';
import type { ImageGenerator } from './generator';
import { artKey, artMark } from './mark';
import { artPrompt } from './prompt';
import { addToQueue, isQueued, markDone, markFailed, markRunning, type ArtQueueItem } from './queue';
import { artRequest, artSource, type ArtSource } from './request';

/** The part of the studio state the flow reads and changes. */
export interface ArtFlowState {
  readonly nemu: Work;
  readonly lang: Language;
  readonly queue: readonly ArtQueueItem[];
  readonly art: Readonly<Record<string, string>>;
  readonly artUrls: Readonly<Record<string, string>>;
}

export type ArtStage = 'rough' | 'final';

export interface ArtFlowPorts {
  get(): ArtFlowState;
  /** Merges the returned keys into the state as it is now. */
  change(fn: (state: ArtFlowState) => Partial<ArtFlowState>): void;
  /** Appends one event; gives it, or null after showing the error line. */
  record(
    input: StudioEventInput<'art_refused' | 'art_generated'> & { readonly workId: string; readonly actor: Actor },
  ): Promise<Event | null>;
  post(message: { readonly me: false; readonly model?: string; readonly text: string; readonly stage: ArtStage }): void;
  /** Shows one error line. */
  fail(text: string): void;
  newId(): string;
  readonly imageGen: ImageGenerator;
  /** The controller's own lines, in the language current when called. */
  readonly texts: {
    asking(rough: boolean): string;
    done(): string;
    panelNotFound(label: string): string;
  };
}

const CODEX = 'codex';

function rejectionText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'string') return failure;
  try {
    return JSON.stringify(failure) ?? String(failure);
  } catch {
    return String(failure);
  }
}

/** The first page number bearing a panel of `label`, or null. */
function pageOf(work: Work, label: string): number | null {
  return work.pages.find((p) => p.panels.some((panel) => panel.label === label))?.page ?? null;
}

function promptOf(work: Work, source: ArtSource, rough: boolean, mark: string, lang: Language): string {
  return artPrompt(artRequest(source, { rough, mark, paper: paper(work.meta.pageSize) }), lang);
}

/** The prompt a request would send, with `placeholder` standing for the mark; null for an unknown label. */
export function promptFor(work: Work, label: string, rough: boolean, lang: Language, placeholder: string): string | null {
  const source = artSource(work, label);
  return source ? promptOf(work, source, rough, placeholder, lang) : null;
}

/** Asks for one panel's art, records the outcome and reads the image back. */
export async function requestArt(ports: ArtFlowPorts, label: string, rough: boolean): Promise<void> {
  const start = ports.get();
  if (isQueued(start.queue, label, rough)) return;
  // Everything the request needs is taken now, so later edits cannot change it.
  const work = start.nemu;
  const source = artSource(work, label);
  const pageNo = pageOf(work, label);
  if (!source || pageNo === null) {
    ports.fail(ports.texts.panelNotFound(label));
    return;
  }
  const id = ports.newId();
  const mark = artMark(label, id);
  const stage: ArtStage = rough ? 'rough' : 'final';
  // Built before the item exists: a prompt that cannot be written queues nothing.
  const prompt = promptOf(work, source, rough, mark, ports.get().lang);
  ports.change((s) => ({ queue: markRunning(addToQueue(s.queue, { id, pageNo, label, rough, mark }), id) }));
  ports.post({ me: false, text: ports.texts.asking(rough), stage });
  try {
    await runRequest(ports, { id, pageNo, label, rough, mark, stage, prompt, workId: work.id });
  } catch (failure) {
    // Whatever fails, the item must not stay running: a running item keeps
    // every ask button disabled.
    ports.change((s) => ({ queue: markFailed(s.queue, id, 'died') }));
    ports.fail(rejectionText(failure));
  }
}

interface Running {
  readonly id: string;
  readonly pageNo: number;
  readonly label: string;
  readonly rough: boolean;
  readonly mark: string;
  readonly stage: ArtStage;
  readonly prompt: string;
  readonly workId: string;
}

// A rejection of `generate` or `read` by the bridge itself ends the item as
// died through the caller; answers go through the ordinary paths.
async function runRequest(ports: ArtFlowPorts, run: Running): Promise<void> {
  const { id, pageNo, label, rough, mark, stage, workId } = run;
  const result = await ports.imageGen.generate({ prompt: run.prompt, mark });

  if (!result.ok) {
    const { kind, said, limitPercent } = result;
    await ports.record({
      workId,
      context: 'art',
      type: 'art_refused',
      actor: aiActor(CODEX),
      payload: { pageNo, label, rough, kind, said, mark },
    });
    ports.change((s) => ({ queue: markFailed(s.queue, id, kind) }));
    ports.post({ me: false, model: CODEX, text: artFailureText(kind, said, limitPercent, ports.get().lang), stage });
    return;
  }

  const { sha256, bytes, model } = result;
  const event = await ports.record({
    workId,
    context: 'art',
    type: 'art_generated',
    actor: aiActor(model),
    payload: { pageNo, label, rough, sha256, bytes, mark },
  });
  if (!event) {
    ports.change((s) => ({ queue: markFailed(s.queue, id, 'store-failed') }));
    return;
  }

  const url = await ports.imageGen.read(sha256);
  const key = artKey(workId, label, rough);
  ports.change((s) => ({
    queue: markDone(s.queue, id),
    art: { ...s.art, [key]: sha256 },
    artUrls: url === null ? s.artUrls : { ...s.artUrls, [sha256]: url },
  }));
  ports.post({ me: false, model, text: ports.texts.done(), stage });
}
