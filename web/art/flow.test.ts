import { describe, expect, it, vi } from 'vitest';
import type { Event } from '../events';
import { promptFor, requestArt, type ArtFlowPorts, type ArtFlowState } from './flow';
import type { ArtResult, ImageGenerator } from './generator';
import { work } from './fixture.test-data';

const SHA = 'a'.repeat(64);

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function harness(options: { recordFails?: boolean; recordThrows?: boolean } = {}) {
  let state: ArtFlowState = { nemu: work, lang: 'ja', queue: [], art: {}, artUrls: {} };
  const generated = deferred<ArtResult>();
  const readBack = deferred<string | null>();
  const imageGen: ImageGenerator = {
    generate: vi.fn(() => generated.promise),
    read: vi.fn(() => readBack.promise),
    available: async () => true,
  };
  const recorded: { type: string; actor: unknown; payload: unknown; workId: string }[] = [];
  const posts: { model?: string; text: string; stage: string }[] = [];
  const errors: string[] = [];
  let n = 0;
  const ports: ArtFlowPorts = {
    get: () => state,
    change: (fn) => {
      state = { ...state, ...fn(state) };
    },
    record: async (input) => {
      if (options.recordThrows) throw new Error('store exploded');
      if (options.recordFails) {
        errors.push('記録できませんでした: x');
        return null;
      }
      recorded.push(input);
      return { id: 'e' } as unknown as Event;
    },
    post: (m) => posts.push(m),
    fail: (text) => errors.push(text),
    newId: () => `0190a1b2-c3d4-7e5f-8a6b-00004c1e09a${n++}`,
    imageGen,
    texts: {
      asking: (rough) => (rough ? 'asking rough' : 'asking final'),
      done: () => 'done',
      panelNotFound: (label) => `そのコマが見つかりません: ${label}`,
    },
  };
  const settle = () => new Promise((r) => setTimeout(r, 0));
  return {
    ports,
    imageGen,
    generated,
    readBack,
    recorded,
    posts,
    errors,
    settle,
    state: () => state,
    setLang: (lang: 'ja' | 'en') => (state = { ...state, lang }),
  };
}

describe('requestArt', () => {
  it('records, reads back and shows a generated image', async () => {
    const h = harness();
    const run = requestArt(h.ports, 'p1-2', true);
    expect(h.state().queue).toEqual([
      { id: expect.any(String), pageNo: 1, label: 'p1-2', rough: true, mark: 'morvelta-p1-2-4c1e09a0', state: 'running' },
    ]);
    expect(h.posts).toEqual([{ me: false, text: 'asking rough', stage: 'rough' }]);
    h.generated.resolve({ ok: true, sha256: SHA, bytes: 12, model: 'codex' });
    await h.settle();
    expect(h.recorded).toHaveLength(1);
    const [event] = h.recorded;
    expect(event).toMatchObject({ workId: work.id, type: 'art_generated', actor: { kind: 'ai', model: 'codex' } });
    expect(Object.keys(event.payload as object)).toEqual(['pageNo', 'label', 'rough', 'sha256', 'bytes', 'mark']);
    expect(h.imageGen.read).toHaveBeenCalledWith(SHA);
    h.readBack.resolve('data:image/png;base64,AAAA');
    await run;
    expect(h.state().queue[0].state).toBe('done');
    expect(h.state().art).toEqual({ [`${work.id}:p1-2:rough`]: SHA });
    expect(h.state().artUrls).toEqual({ [SHA]: 'data:image/png;base64,AAAA' });
    expect(h.posts[1]).toEqual({ me: false, model: 'codex', text: 'done', stage: 'rough' });
  });

  it('records a refusal and says why in the language current when it arrives', async () => {
    const h = harness();
    const run = requestArt(h.ports, 'p1-2', false);
    h.setLang('en');
    h.generated.resolve({ ok: false, kind: 'refused', said: 'no', limitPercent: null });
    await run;
    expect(h.recorded[0]).toMatchObject({ type: 'art_refused', actor: { kind: 'ai', model: 'codex' } });
    expect(Object.keys(h.recorded[0].payload as object)).toEqual(['pageNo', 'label', 'rough', 'kind', 'said', 'mark']);
    expect(h.state().queue[0]).toMatchObject({ state: 'failed', note: 'refused' });
    expect(h.posts[1]).toMatchObject({ model: 'codex', stage: 'final' });
    expect(h.posts[1].text).toMatch(/^It refused\..*\n\nWhat it said: no$/s);
    expect(h.imageGen.read).not.toHaveBeenCalled();
  });

  it.each([
    ['generate', 'bridge down'],
    ['read', 'read broke'],
  ])('ends the item as died when %s itself is rejected', async (which, text) => {
    const h = harness();
    const run = requestArt(h.ports, 'p1-2', true);
    if (which === 'generate') h.generated.reject(new Error(text));
    else {
      h.generated.resolve({ ok: true, sha256: SHA, bytes: 1, model: 'codex' });
      await h.settle();
      h.readBack.reject(text);
    }
    await run;
    expect(h.state().queue[0]).toMatchObject({ state: 'failed', note: 'died' });
    expect(h.errors).toEqual([text]);
    expect(h.recorded.length).toBe(which === 'generate' ? 0 : 1);
    expect(h.posts).toHaveLength(1);
    expect(h.state().art).toEqual({});
  });

  it('marks the item store-failed and reads nothing when the image event cannot be stored', async () => {
    const h = harness({ recordFails: true });
    const run = requestArt(h.ports, 'p1-2', true);
    h.generated.resolve({ ok: true, sha256: SHA, bytes: 1, model: 'codex' });
    await run;
    expect(h.state().queue[0]).toMatchObject({ state: 'failed', note: 'store-failed' });
    expect(h.imageGen.read).not.toHaveBeenCalled();
    expect(h.state().art).toEqual({});
    expect(h.posts).toHaveLength(1);
  });

  it('never leaves the item running, whatever throws', async () => {
    const h = harness({ recordThrows: true });
    const run = requestArt(h.ports, 'p1-2', true);
    h.generated.resolve({ ok: false, kind: 'no-tool', said: '', limitPercent: null });
    await run;
    expect(h.state().queue[0]).toMatchObject({ state: 'failed', note: 'died' });
    expect(h.errors).toEqual(['store exploded']);
  });

  it('keeps the art without a picture when the image cannot be read', async () => {
    const h = harness();
    const run = requestArt(h.ports, 'p1-2', true);
    h.generated.resolve({ ok: true, sha256: SHA, bytes: 1, model: 'codex' });
    await h.settle();
    h.readBack.resolve(null);
    await run;
    expect(h.state().queue[0].state).toBe('done');
    expect(h.state().art).toEqual({ [`${work.id}:p1-2:rough`]: SHA });
    expect(h.state().artUrls).toEqual({});
  });

  it('queues one rough request per panel while it runs, and still takes the final', async () => {
    const h = harness();
    void requestArt(h.ports, 'p1-2', true);
    await requestArt(h.ports, 'p1-2', true);
    void requestArt(h.ports, 'p1-2', false);
    expect(h.state().queue.map((i) => [i.rough, i.state])).toEqual([
      [true, 'running'],
      [false, 'running'],
    ]);
    expect(h.imageGen.generate).toHaveBeenCalledTimes(2);
  });

  it('refuses a label no panel bears and queues nothing', async () => {
    const h = harness();
    await requestArt(h.ports, 'p9-1', true);
    expect(h.errors).toEqual(['そのコマが見つかりません: p9-1']);
    expect(h.state().queue).toEqual([]);
    expect(h.posts).toEqual([]);
    expect(h.imageGen.generate).not.toHaveBeenCalled();
  });

  it('sends the prompt that promptFor shows, but for the mark', async () => {
    const h = harness();
    void requestArt(h.ports, 'p1-2', true);
    const sent = vi.mocked(h.imageGen.generate).mock.calls[0][0];
    expect(Object.keys(sent)).toEqual(['prompt', 'mark']);
    const shown = promptFor(work, 'p1-2', true, 'ja', '<この走行の印>');
    expect(sent.prompt.replace(sent.mark, '<この走行の印>')).toBe(shown);
  });
});
