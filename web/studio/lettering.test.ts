import { describe, expect, it } from 'vitest';
import { findLetter, type LetterEdit, type LetterRef } from '../lettering';
import { flush, harness, WORK_A, WORK_B } from '../testing/studio';

const balloon: LetterRef = { pageNo: 1, label: 'p1-2', kind: 'balloon', index: 0 };
const untyped: LetterRef = { pageNo: 1, label: 'p1-3', kind: 'balloon', index: 0 };
const sfx: LetterRef = { pageNo: 1, label: 'p1-2', kind: 'sfx', index: 0 };

describe('changeLetter', () => {
  it.each<[string, LetterRef, LetterEdit, string, object]>([
    ['a move', balloon, { kind: 'place', at: [0.2, 0.6] }, 'letter_placed',
      { pageNo: 1, label: 'p1-2', index: 0, kind: 'balloon', from: [0.5, 0.3], to: [0.2, 0.6] }],
    ['a move of a sound effect', sfx, { kind: 'place', at: [0.5, 0.5] }, 'letter_placed',
      { pageNo: 1, label: 'p1-2', index: 0, kind: 'sfx', from: [0.3, 0.74], to: [0.5, 0.5] }],
    ['a rewrite', balloon, { kind: 'text', text: 'よう' }, 'speech_written', { pageNo: 1, label: 'p1-2', index: 0, text: 'よう' }],
    ['a retype', balloon, { kind: 'type', type: 'cloud' }, 'balloon_type_changed', { pageNo: 1, label: 'p1-2', index: 0, from: 'normal', to: 'cloud' }],
    ['a first type', untyped, { kind: 'type', type: 'shout' }, 'balloon_type_changed', { pageNo: 1, label: 'p1-3', index: 0, from: null, to: 'shout' }],
    ['a re-aim to none', balloon, { kind: 'tail', tail: null }, 'tail_aimed', { pageNo: 1, label: 'p1-2', index: 0, to: null }],
  ])('records %s with its keys in order, then shows it', async (_name, ref, edit, type, payload) => {
    const { studio, s, store } = harness();
    const before = s().nemu;
    await studio.changeLetter(ref, edit);
    const [event] = await store.memory.load(WORK_A);
    expect(event).toMatchObject({ context: 'lettering', type, actor: { kind: 'user' } });
    expect(JSON.stringify(event.payload)).toBe(JSON.stringify(payload));
    expect(s().nemu).not.toBe(before);
    expect(s().nemu.pages[1]).toBe(before.pages[1]);
    expect(s().report).not.toBe(undefined);
    const posted = s().messages.slice(2);
    expect(posted.map((m) => m.stage)).toEqual(edit.kind === 'place' ? ['letter'] : []);
  });

  it.each<[string, LetterRef, LetterEdit, string]>([
    ['a missing letter', { pageNo: 1, label: 'p1-2', kind: 'sfx', index: 3 }, { kind: 'text', text: 'x' }, '写植が見つかりません: p1-2 / sfx[3]'],
    ['a missing panel', { pageNo: 1, label: 'p1-9', kind: 'balloon', index: 0 }, { kind: 'place', at: [0, 0] }, '写植が見つかりません: p1-9 / balloon[0]'],
    ['a type for a sound effect', sfx, { kind: 'type', type: 'cloud' }, '書き文字に type は無い'],
    ['a tail for a sound effect', sfx, { kind: 'tail', tail: 'top' }, '書き文字に tail は無い'],
  ])('refuses %s: the error line, no event, work unchanged', async (_name, ref, edit, error) => {
    const { studio, s, store } = harness();
    const before = s().nemu;
    await studio.changeLetter(ref, edit);
    expect(s().error).toBe(error);
    expect(s().nemu).toBe(before);
    expect(await store.memory.load(WORK_A)).toEqual([]);
  });

  it('a failed append leaves the work as it was', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const before = s();
    const editing = studio.changeLetter(balloon, { kind: 'text', text: 'x' });
    store.appends[0].fail(new Error('nope'));
    await editing;
    expect(s()).toEqual({ ...before, error: '記録できませんでした: nope' });
  });

  it('two quick moves run one after another and both are kept', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const first = studio.changeLetter(balloon, { kind: 'place', at: [0.2, 0.2] });
    const second = studio.changeLetter(balloon, { kind: 'text', text: 'また' });
    await flush();
    expect(store.appends).toHaveLength(1);
    store.appends[0].pass();
    await first;
    await flush();
    expect(store.appends).toHaveLength(2);
    // The second edit starts where the first ended.
    expect(store.appends[1].args[0].type).toBe('speech_written');
    store.appends[1].pass();
    await second;
    expect(findLetter(s().nemu, balloon)).toMatchObject({ at: [0.2, 0.2], text: 'また' });
    const moves = (await store.memory.load(WORK_A)).map((e) => e.type);
    expect(moves).toEqual(['letter_placed', 'speech_written']);
  });

  it('a second move records where the first one left the letter', async () => {
    const { studio, store } = harness();
    const one = studio.changeLetter(balloon, { kind: 'place', at: [0.2, 0.2] });
    const two = studio.changeLetter(balloon, { kind: 'place', at: [0.7, 0.7] });
    await Promise.all([one, two]);
    const [, second] = await store.memory.load(WORK_A);
    expect(second.payload).toMatchObject({ from: [0.2, 0.2], to: [0.7, 0.7] });
  });

  it('an edit stored after a work switch never lands on the work now shown', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const editing = studio.changeLetter(balloon, { kind: 'place', at: [0.2, 0.2] });
    const waiting = studio.changeLetter(balloon, { kind: 'text', text: 'later' });
    await studio.selectWork(WORK_B);
    const shown = s().nemu;
    store.appends[0].pass();
    await editing;
    await waiting;
    expect(s().nemu).toBe(shown);
    expect(s().messages.filter((m) => m.stage === 'letter')).toEqual([]);
    // The waiting edit was for the other work; it is dropped, not recorded.
    expect(store.appends).toHaveLength(1);
    expect((await store.memory.load(WORK_A)).map((e) => e.type)).toEqual(['letter_placed']);
  });
});

// Leaves the text field with each text in turn, every append held until all
// have been made, then lets them through one by one; gives the texts recorded.
async function leaveInTurn(texts: readonly string[]) {
  const { studio, store } = harness();
  store.holdAppends = true;
  const leaving = texts.map((text) => studio.commitDraft({ ref: balloon, text }));
  for (let passed = 0; ; passed++) {
    await flush();
    if (passed === store.appends.length) break;
    store.appends[passed].pass();
  }
  await Promise.all(leaving);
  return (await store.memory.load(WORK_A)).map((e) => (e.payload as { text: string }).text);
}

describe('leaving the text field', () => {
  it.each<[string, string[], string[]]>([
    ['the stored text', ['やあ'], []],
    ['a new text', ['よう'], ['よう']],
    ['the same text again while the first is on its way', ['よう', 'よう'], ['よう']],
    ['another text meanwhile, then the first again', ['よう', 'また', 'よう'], ['よう', 'また', 'よう']],
    ['the stored text again while a change is on its way', ['よう', 'やあ'], ['よう', 'やあ']],
  ])('with %s records %j', async (_name, texts, recorded) => {
    expect(await leaveInTurn(texts)).toEqual(recorded);
  });

  it('records the text again once its failed append has ended', async () => {
    const { studio, s, store } = harness();
    store.holdAppends = true;
    const first = studio.commitDraft({ ref: balloon, text: 'よう' });
    store.appends[0].fail(new Error('nope'));
    await first;
    expect(s().error).toBe('記録できませんでした: nope');
    const again = studio.commitDraft({ ref: balloon, text: 'よう' });
    await flush();
    store.appends[1].pass();
    await again;
    expect(findLetter(s().nemu, balloon)?.text).toBe('よう');
  });
});

describe('flush before the page goes', () => {
  type Studio = ReturnType<typeof harness>['studio'];
  const textsOf = async (store: ReturnType<typeof harness>['store']) =>
    (await store.memory.load(WORK_A)).map((e) => (e.payload as { text: string }).text);

  it.each<[string, (studio: Studio) => void, string[]]>([
    ['nothing held', () => {}, []],
    ['a held text', (studio) => studio.holdDraft({ ref: balloon, text: 'よう' }), ['よう']],
    ['a held text given up', (studio) => {
      studio.holdDraft({ ref: balloon, text: 'よう' });
      studio.holdDraft(null);
    }, []],
    ['a held text already left', (studio) => {
      studio.holdDraft({ ref: balloon, text: 'よう' });
      void studio.commitDraft({ ref: balloon, text: 'よう' });
    }, ['よう']],
  ])('with %s records %j; the field left afterwards, the text is there once', async (_name, before, flushed) => {
    const { studio, store } = harness();
    before(studio);
    await studio.flush();
    expect(await textsOf(store)).toEqual(flushed);
    await studio.commitDraft({ ref: balloon, text: 'よう' });
    expect(await textsOf(store)).toEqual(['よう']);
  });

  // `meanwhile` runs once the flush has begun, or once the record of the
  // type it names has been stored.
  it.each<[string, string[], [string | null, (studio: Studio) => void]?]>([
    ['a decision', ['letter_placed', 'speech_written', 'issue_accepted']],
    ['an edit waiting behind another', ['issue_accepted', 'letter_placed', 'speech_written']],
    // Two: the first starts as the edit ahead of it ends, while the record's
    // own wait still looks; only the lettering's wait holds the second.
    ['edits queued once the flush had begun',
      ['letter_placed', 'issue_accepted', 'speech_written', 'tail_aimed', 'balloon_type_changed'],
      [null, (studio) => {
        void studio.changeLetter(balloon, { kind: 'tail', tail: null });
        void studio.changeLetter(balloon, { kind: 'type', type: 'cloud' });
      }]],
    // Made while the record's own wait holds the first decision: that wait
    // looks again once the first has ended.
    ['a decision made while the flush waits for another',
      ['letter_placed', 'speech_written', 'issue_accepted', 'issue_dismissed'],
      ['speech_written', (studio) => void studio.decideIssue(2, { code: 'coverage-low', coverage: 0.7 }, 'dismissed', 'わざと')]],
  ])('ends only once every record under way has ended, %s stored last', async (_name, order, meanwhile) => {
    const { studio, store } = harness();
    store.holdAppends = true;
    studio.holdDraft({ ref: balloon, text: 'よう' });
    void studio.changeLetter(balloon, { kind: 'place', at: [0.2, 0.2] });
    void studio.decideIssue(1, { code: 'coverage-low', coverage: 0.7 }, 'accepted');
    let ended = false;
    const flushing = studio.flush().then(() => (ended = true));
    if (meanwhile?.[0] === null) meanwhile[1](studio);
    for (const type of order) {
      await flush();
      expect(ended).toBe(false);
      store.appends.find((a) => a.args[0].type === type)!.pass();
      if (meanwhile?.[0] === type) {
        await flush();
        meanwhile[1](studio);
      }
    }
    await flushing;
    const types = (await store.memory.load(WORK_A)).map((e) => e.type);
    expect(types.sort()).toEqual([...order].sort());
  });

  it('leaving the field while the flush waits for the held text records nothing more', async () => {
    const { studio, store } = harness();
    store.holdAppends = true;
    studio.holdDraft({ ref: balloon, text: 'よう' });
    const flushing = studio.flush();
    const leaving = studio.commitDraft({ ref: balloon, text: 'よう' });
    await flush();
    expect(store.appends).toHaveLength(1);
    store.appends[0].pass();
    await Promise.all([flushing, leaving]);
    expect(await textsOf(store)).toEqual(['よう']);
  });
});
