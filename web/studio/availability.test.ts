import { describe, expect, it } from 'vitest';
import { factory } from '../events';
import { flush, harness } from '../testing/studio';
import { ART_RECHECK_MS } from './availability';

// A desktop studio on a clock the test moves; its agent answers each check
// with the next of `answers` ('late' being null: no answer in time), or holds
// it when that is 'held'.
function desktop(answers: (boolean | 'late' | 'held')[]) {
  let now = Date.parse('2025-06-01T09:00:00.000Z');
  const h = harness({ runtime: 'desktop', factory: factory({ nowMs: () => now }) });
  const asked: number[] = [];
  const held: ((answer: boolean | null) => void)[] = [];
  h.imageGen.isAvailable = () => {
    asked.push(now);
    const answer = answers.shift() ?? true;
    if (answer === 'held') return new Promise((resolve) => held.push(resolve));
    return Promise.resolve(answer === 'late' ? null : answer);
  };
  return { ...h, asked, held, pass: (ms: number) => void (now += ms) };
}

describe('checking the agent again', () => {
  it('after a check that ran out of time, asks again once the pause has passed', async () => {
    const d = desktop(['late', 'late', true]);
    await d.studio.init();
    expect(d.s()).toMatchObject({ artAvailable: null, artSilent: true, error: null });
    d.pass(ART_RECHECK_MS - 1);
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(1);
    d.pass(1);
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(2);
    expect(d.s()).toMatchObject({ artAvailable: null, artSilent: true });
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(2);
    d.pass(ART_RECHECK_MS);
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(3);
    expect(d.s()).toMatchObject({ artAvailable: true, artSilent: false });
  });

  it.each([true, false])('takes the answer %s as final', async (answer) => {
    const d = desktop([answer]);
    await d.studio.init();
    d.pass(ART_RECHECK_MS * 10);
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(1);
    expect(d.s()).toMatchObject({ artAvailable: answer, artSilent: false });
  });

  it('asks once while a check is under way, and counts the pause from its answer', async () => {
    const d = desktop(['late', 'held', true]);
    await d.studio.init();
    d.pass(ART_RECHECK_MS);
    const first = d.studio.checkArt();
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(2);
    d.pass(ART_RECHECK_MS * 3);
    d.held[0](null);
    await first;
    d.pass(ART_RECHECK_MS - 1);
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(2);
    d.pass(1);
    await d.studio.checkArt();
    expect(d.asked).toHaveLength(3);
  });

  it('asking for art checks again and still sends the request', async () => {
    const d = desktop(['late', true]);
    await d.studio.init();
    d.pass(ART_RECHECK_MS);
    void d.studio.requestArt('p1-2', true);
    await flush();
    expect(d.asked).toHaveLength(2);
    expect(d.imageGen.generates).toHaveLength(1);
    expect(d.s().artAvailable).toBe(true);
  });

  it('a check that fails shows why and is asked again later', async () => {
    const d = desktop(['late']);
    await d.studio.init();
    d.pass(ART_RECHECK_MS);
    d.imageGen.isAvailable = () => Promise.reject(new Error('bridge down'));
    await d.studio.checkArt();
    expect(d.s()).toMatchObject({ artSilent: true, error: 'bridge down' });
    d.imageGen.isAvailable = async () => true;
    d.pass(ART_RECHECK_MS);
    await d.studio.checkArt();
    expect(d.s()).toMatchObject({ artAvailable: true, artSilent: false });
  });
});
