import { describe, expect, it } from 'vitest';
import { NoImageGenerator } from '../adapters/bridge';
import { flush, harness, WORK_A, WORK_B } from '../testing/studio';

const SHA = 'ab'.repeat(32);

describe('requestArt in the controller', () => {
  it('in browser mode records art_refused "unavailable" and says so as codex', async () => {
    const { studio, s, store } = harness({ imageGen: new NoImageGenerator() });
    await studio.requestArt('p1-2', true);
    const [event] = await store.memory.load(WORK_A);
    expect(event).toMatchObject({ context: 'art', type: 'art_refused', actor: { kind: 'ai', model: 'codex' } });
    expect(Object.keys(event.payload as object)).toEqual(['pageNo', 'label', 'rough', 'kind', 'said', 'mark']);
    expect(event.payload).toMatchObject({ pageNo: 1, label: 'p1-2', rough: true, kind: 'unavailable', said: '' });
    expect(s().queue).toMatchObject([{ label: 'p1-2', state: 'failed', note: 'unavailable' }]);
    const [asking, answer] = s().messages.slice(2);
    expect(asking).toMatchObject({ me: false, stage: 'rough' });
    expect(answer).toMatchObject({ model: 'codex', stage: 'rough' });
    expect(answer.text).toMatch(/^ここでは生成できません。/);
  });

  it('sends the prompt that promptFor shows, apart from the mark', async () => {
    const { studio, imageGen } = harness();
    const shown = studio.promptFor('p1-2', false);
    void studio.requestArt('p1-2', false);
    const { prompt, mark } = imageGen.generates[0].args;
    expect(mark).toMatch(/^morvelta-p1-2-[0-9a-f]{8}$/);
    expect(prompt.replace(mark, '<この走行の印>')).toBe(shown);
    expect(studio.promptFor('p9-9', true)).toBeNull();
  });

  it('queues one request per panel and kind while it runs', async () => {
    const { studio, s, imageGen } = harness();
    void studio.requestArt('p1-2', true);
    void studio.requestArt('p1-2', true);
    void studio.requestArt('p1-2', false);
    expect(imageGen.generates).toHaveLength(2);
    expect(s().queue.map((i) => [i.rough, i.state])).toEqual([[true, 'running'], [false, 'running']]);
  });

  it('shows panelNotFound for a label no panel has', async () => {
    const { studio, s } = harness();
    await studio.requestArt('p7-1', true);
    expect(s().error).toBe('そのコマが見つかりません: p7-1');
    expect(s().queue).toEqual([]);
  });

  it('an outcome after a work switch is recorded for the requested work, not shown on the new one', async () => {
    const { studio, s, store, imageGen } = harness();
    imageGen.urls.set(SHA, 'data:image/png;base64,AA==');
    const asking = studio.requestArt('p1-2', true);
    await studio.selectWork(WORK_B);
    studio.say('hello');
    imageGen.generates[0].answer({ ok: true, sha256: SHA, bytes: 10, model: 'codex' });
    await asking;
    const [event] = await store.memory.load(WORK_A);
    expect(event).toMatchObject({ workId: WORK_A, type: 'art_generated', actor: { kind: 'ai', model: 'codex' } });
    expect(Object.keys(event.payload as object)).toEqual(['pageNo', 'label', 'rough', 'sha256', 'bytes', 'mark']);
    expect(s().events).toEqual([]);
    expect(s().art).toEqual({ [`${WORK_A}:p1-2:rough`]: SHA });
    expect(s().artUrls).toEqual({ [SHA]: 'data:image/png;base64,AA==' });
    // The chat kept the author's message posted while the request ran.
    expect(s().messages.map((m) => m.me)).toEqual([true, false, false, true, false, false]);
  });

  it('a bridge failure of generate never leaves the item running and does not throw', async () => {
    const { studio, s, imageGen } = harness();
    const asking = studio.requestArt('p1-2', true);
    imageGen.generates[0].fail(new Error('bridge gone'));
    await asking;
    await flush();
    expect(s().queue[0].state).toBe('failed');
    expect(s().error).toBe('bridge gone');
  });
});
