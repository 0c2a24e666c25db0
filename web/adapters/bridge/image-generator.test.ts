import { describe, expect, it } from 'vitest';
import { requestArt, type ArtFlowState } from '../../art';
import type { Work } from '../../model';
import { IpcImageGenerator, NoImageGenerator } from './image-generator';
import { fakeBridge, rejecting } from './fake-bridge.test-data';

const SHA = 'f'.repeat(64);

describe('IpcImageGenerator', () => {
  it('asks with model null and no refs when the request names neither', async () => {
    const bridge = fakeBridge(() => ({ ok: 'true', sha256: SHA, bytes: 10 }));
    const result = await new IpcImageGenerator(bridge).generate({ prompt: 'p', mark: 'm' });
    expect(bridge.calls).toEqual([['morv_art_generate', { prompt: 'p', mark: 'm', model: null, refs: [] }]]);
    expect(result).toEqual({ ok: true, sha256: SHA, bytes: 10, model: 'codex' });
  });

  it('reports the model a request names', async () => {
    const bridge = fakeBridge(() => ({ ok: 'true', sha256: SHA, bytes: 1 }));
    const result = await new IpcImageGenerator(bridge).generate({ prompt: 'p', mark: 'm', model: 'gpt-5-codex', refs: [SHA] });
    expect(bridge.calls[0][1]).toEqual({ prompt: 'p', mark: 'm', model: 'gpt-5-codex', refs: [SHA] });
    expect(result).toMatchObject({ ok: true, model: 'gpt-5-codex' });
  });

  it.each<[string, object, object]>([
    ['a refusal', { ok: 'false', kind: 'refused', said: 'no', limit_percent: null }, { kind: 'refused', said: 'no', limitPercent: null }],
    ['a quota reading', { ok: 'false', kind: 'no-tool', said: '', limit_percent: 97 }, { kind: 'no-tool', said: '', limitPercent: 97 }],
    ['an unknown kind, nothing said', { ok: 'false', kind: 'timeout', said: '' }, { kind: 'died', said: '(timeout)', limitPercent: null }],
    ['an unknown kind with words', { ok: 'false', kind: 'timeout', said: 'x' }, { kind: 'died', said: '(timeout) x', limitPercent: null }],
    ['ok as a true value, not the text', { ok: true, kind: 'refused', said: 's' }, { kind: 'refused', said: 's', limitPercent: null }],
  ])('maps %s to a failure', async (_name, outcome, failure) => {
    const result = await new IpcImageGenerator(fakeBridge(() => outcome)).generate({ prompt: 'p', mark: 'm' });
    expect(result).toEqual({ ok: false, ...failure });
  });

  it('passes a rejection of the command on unchanged', async () => {
    const generator = new IpcImageGenerator(fakeBridge(rejecting('task crashed')));
    await expect(generator.generate({ prompt: 'p', mark: 'm' })).rejects.toBe('task crashed');
    await expect(generator.read(SHA)).rejects.toBe('task crashed');
  });

  it.each<[unknown, string | null]>([
    ['data:image/png;base64,AA==', 'data:image/png;base64,AA=='],
    [null, null],
  ])('reads %j back', async (answer, url) => {
    const bridge = fakeBridge(() => answer);
    expect(await new IpcImageGenerator(bridge).read(SHA)).toBe(url);
    expect(bridge.calls).toEqual([['morv_art_read', { sha256: SHA }]]);
  });

  it.each<[unknown, boolean | null]>([
    [true, true],
    [false, false],
    // the probe ran out of time: no answer yet
    [null, null],
    ['true', false],
    [undefined, false],
  ])('takes availability %j as %s', async (answer, available) => {
    const bridge = fakeBridge(() => answer);
    expect(await new IpcImageGenerator(bridge).available()).toBe(available);
    expect(bridge.calls).toEqual([['morv_art_available', {}]]);
  });
});

describe('NoImageGenerator', () => {
  it('answers unavailable, no image and no', async () => {
    const none = new NoImageGenerator();
    expect(await none.generate({ prompt: 'p', mark: 'm', model: 'x' })).toEqual({
      ok: false,
      kind: 'unavailable',
      said: '',
      limitPercent: null,
    });
    expect(await none.read(SHA)).toBeNull();
    expect(await none.available()).toBe(false);
  });
});

describe('an art request in the browser', () => {
  const work: Work = {
    id: 'w',
    meta: { title: 't', pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', style: '' },
    characters: [],
    pages: [
      {
        page: 1,
        note: '',
        metrics: { panels: 1, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 1, cov: 1 },
        panels: [
          {
            id: 'p',
            label: 'p1-1',
            camera: { shot: 'bust', angle: 'eye-level' },
            weight: 3,
            poly: [
              [0, 0],
              [1, 0],
              [1, 1],
              [0, 1],
            ],
          },
        ],
      },
    ],
  };

  it('records the refusal as unavailable and says where art is made', async () => {
    let state: ArtFlowState = { nemu: work, lang: 'en', queue: [], art: {}, artUrls: {} };
    const recorded: { type: string; payload: unknown }[] = [];
    const posts: string[] = [];
    await requestArt(
      {
        get: () => state,
        change: (fn) => {
          state = { ...state, ...fn(state) };
        },
        record: async (input) => {
          recorded.push(input);
          return null;
        },
        post: (m) => posts.push(m.text),
        fail: () => {},
        newId: () => '0190a1b2-c3d4-7e5f-8a6b-000000000001',
        imageGen: new NoImageGenerator(),
        texts: { asking: () => 'asking', done: () => 'done', panelNotFound: () => 'none' },
      },
      'p1-1',
      true,
    );
    expect(recorded.map((r) => r.type)).toEqual(['art_refused']);
    expect(recorded[0].payload).toMatchObject({ kind: 'unavailable', said: '' });
    expect(state.queue[0]).toMatchObject({ state: 'failed', note: 'unavailable' });
    expect(posts[1]).toMatch(/^Generation does not run here\. \*\*Art is made by the Codex CLI on this machine\*\*/);
  });
});
