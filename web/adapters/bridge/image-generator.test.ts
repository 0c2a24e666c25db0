import { describe, expect, it } from 'vitest';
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

  it.each<[unknown, boolean]>([
    [true, true],
    [false, false],
    ['true', false],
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
