import { describe, expect, it } from 'vitest';
import type { Issue } from '../check';
import { issueKey } from './decisions';
import { flush, harness, WORK_A, WORK_B } from '../testing/studio';

const stacking: Issue = { code: 'stacking-order', lower: 'p2-3', upper: 'p2-4' };
const coverage: Issue = { code: 'coverage-low', coverage: 0.7 };
const tooShort: Issue = { code: 'panel-too-short', panel: 'p1-2', heightMm: 12 };

describe('issueKey', () => {
  it.each([
    [2, stacking, '2:stacking-order:p2-3,p2-4'],
    [1, coverage, '1:coverage-low:'],
    [3, { code: 'tilt-not-shared', tilts: [{ panel: 'p3-1', tilt: 6 }, { panel: 'p3-2', tilt: 7 }] } as Issue, '3:tilt-not-shared:p3-1,p3-2'],
  ])('page %i, %j → %s', (pageNo, issue, key) => expect(issueKey(pageNo, issue)).toBe(key));
});

describe('decideIssue', () => {
  it.each([
    ['accepting a panel issue', tooShort, 'accepted', undefined, 'issue_accepted', { pageNo: 1, code: 'panel-too-short', panels: ['p1-2'] }],
    ['dismissing with a reason', stacking, 'dismissed', 'on purpose', 'issue_dismissed', { pageNo: 1, code: 'stacking-order', panels: ['p2-3', 'p2-4'], why: 'on purpose' }],
    ['dismissing without a reason', coverage, 'dismissed', undefined, 'issue_dismissed', { pageNo: 1, code: 'coverage-low', why: '' }],
    ['accepting a page issue', coverage, 'accepted', undefined, 'issue_accepted', { pageNo: 1, code: 'coverage-low' }],
  ] as const)('%s records one event with its keys in order', async (_name, issue, decision, reason, type, payload) => {
    const { studio, s, store } = harness();
    await studio.decideIssue(1, issue, decision, reason);
    const [event] = await store.memory.load(WORK_A);
    expect(event).toMatchObject({ context: 'check', type, actor: { kind: 'user' }, schemaVersion: 1, workId: WORK_A });
    expect(JSON.stringify(event.payload)).toBe(JSON.stringify(payload));
    expect(s().events).toEqual([event]);
    expect(s().decided).toEqual({ [issueKey(1, issue)]: decision });
    expect(s().messages.at(-1)).toMatchObject({ me: false, stage: 'check' });
  });

  it('posts the line of the decision', async () => {
    const { studio, s } = harness();
    await studio.decideIssue(1, coverage, 'dismissed');
    expect(s().messages.at(-1)?.text).toMatch(/^\*\*承知の上で通す\*\*として記録しました。/);
  });

  it('records nothing for a key already decided, including an alike issue', async () => {
    const { studio, s, store } = harness();
    await studio.decideIssue(2, stacking, 'accepted');
    const posted = s().messages.length;
    await studio.decideIssue(2, { ...stacking }, 'dismissed', 'changed my mind');
    expect(await store.memory.load(WORK_A)).toHaveLength(1);
    expect(s().messages).toHaveLength(posted);
  });

  it('a second click while the first is still being stored records once', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const first = studio.decideIssue(1, tooShort, 'accepted');
    const second = studio.decideIssue(1, tooShort, 'accepted');
    await second;
    expect(store.appends).toHaveLength(1);
    store.appends[0].pass();
    await first;
    expect(await store.memory.load(WORK_A)).toHaveLength(1);
    expect(s().decided).toEqual({ '1:panel-too-short:p1-2': 'accepted' });
  });

  it('a failed append shows the error line and changes nothing else', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const before = s();
    const deciding = studio.decideIssue(1, tooShort, 'accepted');
    store.appends[0].fail(new Error('disk full'));
    await deciding;
    expect(s().error).toBe('記録できませんでした: disk full');
    expect(s()).toEqual({ ...before, error: s().error });
    // The key is free again, and the next success clears the line.
    store.holdAppends = false;
    await studio.decideIssue(1, tooShort, 'accepted');
    expect(s().error).toBeNull();
    expect(s().decided).toEqual({ '1:panel-too-short:p1-2': 'accepted' });
  });

  it('a decision stored after a work switch does not mark the work now shown', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const deciding = studio.decideIssue(1, tooShort, 'accepted');
    await studio.selectWork(WORK_B);
    store.appends[0].pass();
    await deciding;
    await flush();
    expect(s().nemu.id).toBe(WORK_B);
    expect(s().decided).toEqual({});
    expect(s().events).toEqual([]);
    expect((await store.memory.load(WORK_A)).map((e) => e.type)).toEqual(['issue_accepted']);
  });

  it('keeps decisions finished in any order', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const one = studio.decideIssue(1, tooShort, 'accepted');
    const two = studio.decideIssue(1, coverage, 'dismissed', 'fine');
    store.appends[1].pass();
    await two;
    store.appends[0].pass();
    await one;
    expect(s().decided).toEqual({ '1:panel-too-short:p1-2': 'accepted', '1:coverage-low:': 'dismissed' });
    expect(s().events.map((e) => e.type)).toEqual(['issue_dismissed', 'issue_accepted']);
  });
});

describe('revealIssue', () => {
  it('opens the check, shows the page and lights the first named panel', () => {
    const { studio, s } = harness();
    studio.revealIssue(3, { code: 'stacking-order', lower: 'p3-5', upper: 'p3-6' });
    const panel = s().nemu.pages[2].panels[4];
    expect(s()).toMatchObject({ stage: 'check', spread: 1, panel: panel.id, spot: panel.id });
  });

  it.each([
    ['an issue naming no panel', 4, coverage, { stage: 'check', spread: 2, panel: null, spot: null }],
    ['a page the work lacks', 9, { code: 'panel-absent', panel: 'p9-1' } as Issue, { stage: 'check', spread: 0, panel: null, spot: null }],
  ])('for %s changes only the stage and the spread', (_name, pageNo, issue, expected) => {
    const { studio, s } = harness();
    studio.revealIssue(pageNo, issue);
    expect(s()).toMatchObject(expected);
  });
});
