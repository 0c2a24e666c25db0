import { describe, expect, it } from 'vitest';
import { authorActor, makeEvent, factory, type Event } from '../events';
import { flush, harness, WORK_A, WORK_B, WORK_EMPTY } from '../testing/studio';

const ids = factory();
const eventOf = (workId: string, type = 'old_thing'): Event =>
  makeEvent(ids, { workId, context: 'check', type, actor: authorActor, payload: null });

describe('studio state', () => {
  it('starts with every key, in order, on the first work', () => {
    const { s } = harness();
    expect(Object.keys(s())).toEqual([
      'runtime', 'lang', 'storePath', 'nemu', 'report', 'decided', 'letter', 'queue', 'art', 'artUrls',
      'artAvailable', 'artSilent', 'stage', 'spread', 'twoPage', 'panel', 'spot', 'chat', 'reader', 'readerTheme', 'toc',
      'messages', 'events', 'split', 'error',
    ]);
    expect(s()).toMatchObject({
      runtime: 'browser', lang: 'ja', storePath: null, decided: {}, letter: null, queue: [], art: {},
      artUrls: {}, artAvailable: null, artSilent: false, stage: 'layout', spread: 0, twoPage: true, panel: null, spot: null,
      chat: true, reader: false, readerTheme: 'white', toc: false, events: [], split: { user: 0, ai: 0, total: 0, userRatio: 0 }, error: null,
    });
    expect(s().nemu.id).toBe(WORK_A);
    expect(s().report.pages).toHaveLength(4);
  });

  it('opens the chat in the initial language', () => {
    const { s } = harness({ initialLang: 'en' });
    const [ask, reply] = s().messages;
    expect(s().lang).toBe('en');
    expect(ask).toMatchObject({ me: true, text: 'Six panels for page 1. End on him rising, to pull into the next page.' });
    expect(reply.stage).toBe('tree');
    expect(reply.proposal?.lines[1]).toEqual(['Last', 'Bust shot · Low angle weight 4']);
    expect(reply.proposal?.acts).toEqual(['Go with this split', 'I want more room']);
  });

  it('without an initial language, opens in Japanese even after another studio switched', () => {
    harness().studio.setLang('en');
    const { s } = harness({ initialLang: undefined });
    expect(s().lang).toBe('ja');
    expect(s().messages[0].text).toBe('P1 を6コマで。最後は立ち上がりで次ページに引きたい');
  });

  it("keeps its language when another studio switches, in what it says and the labels it writes", async () => {
    const one = harness();
    const other = harness();
    one.studio.setLang('en');
    const opening = other.s().messages[1];
    await other.studio.take(opening.id, opening.proposal!.acts[1]);
    await other.studio.say('検査して');
    const said = other.s().messages.filter((m) => !m.me);
    expect(said.at(-2)?.proposal?.lines[1]?.[1]).toBe("手元のクローズアップ・水平（weight 1）");
    expect(said.at(-1)?.text).toMatch(/^P\.1 を測りました/);
  });

  it.each([
    ['selectStage', (st: any) => st.selectStage('press'), { stage: 'press' }],
    ['selectSpread', (st: any) => (st.toggleToc(), st.selectSpread(7)), { spread: 7, toc: false }],
    ['selectPanel', (st: any) => st.selectPanel('x'), { panel: 'x' }],
    ['setReaderTheme', (st: any) => st.setReaderTheme('dark'), { readerTheme: 'dark' }],
    ['setReader', (st: any) => (st.toggleToc(), st.setReader(true)), { reader: true, toc: false }],
    ['toggleToc', (st: any) => st.toggleToc(), { toc: true }],
    ['toggleChat', (st: any) => st.toggleChat(), { chat: false }],
    ['selectLetter', (st: any) => st.selectLetter({ pageNo: 1, label: 'p1-2', kind: 'balloon', index: 0 }), { letter: { pageNo: 1, label: 'p1-2', kind: 'balloon', index: 0 } }],
  ])('%s sets its keys', (_name, act, expected) => {
    const { studio, s } = harness();
    act(studio);
    expect(s()).toMatchObject(expected);
  });

  it('setLang keeps the choice and renews only an untouched chat', async () => {
    const saved: string[] = [];
    const { studio, s } = harness({ saveLang: (l) => saved.push(l) });
    const before = s().messages.map((m) => m.id);
    studio.setLang('en');
    expect(saved).toEqual(['en']);
    expect(s().lang).toBe('en');
    expect(s().messages.map((m) => m.id)).not.toEqual(before);
    expect(s().messages[1].text).toBe('Three tiers. The last panel is **weight 4** (40% of the page) and carries the rise.');
    await studio.say('hello');
    const touched = s().messages;
    studio.setLang('ja');
    expect(s().lang).toBe('ja');
    expect(s().messages).toBe(touched);
  });
});

describe('init', () => {
  it('in browser mode loads nothing, has no store path and no art', async () => {
    const { studio, s, imageGen } = harness();
    imageGen.isAvailable = async () => false;
    await studio.init();
    expect(s()).toMatchObject({ storePath: null, events: [], artAvailable: false, error: null });
  });

  it('loads the events and the store path, then asks about art', async () => {
    const { studio, s, store } = harness({ storePath: async () => '/data/events.sqlite3' });
    await store.memory.append([eventOf(WORK_A), eventOf(WORK_B)]);
    await studio.init();
    expect(s().events.map((e) => e.workId)).toEqual([WORK_A]);
    expect(s()).toMatchObject({ storePath: '/data/events.sqlite3', artAvailable: true });
  });

  it.each([
    ['the load', { load: true }, { storePath: '/p', events: 0 }],
    ['the store path', { path: true }, { storePath: null, events: 1 }],
  ])('keeps what succeeded when %s fails, and still asks about art', async (_name, failing, kept) => {
    const { studio, s, store } = harness({
      storePath: async () => {
        if ('path' in failing) throw new Error('no path');
        return '/p';
      },
    });
    await store.memory.append([eventOf(WORK_A)]);
    if ('load' in failing) store.load = async () => Promise.reject(new Error('disk gone'));
    await studio.init();
    expect(s().storePath).toBe(kept.storePath);
    expect(s().events).toHaveLength(kept.events);
    expect(s().artAvailable).toBe(true);
    expect(s().error).toBe(`記録を読めませんでした: ${'load' in failing ? 'disk gone' : 'no path'}`);
  });

  it('shows the first failure when availability fails too, and leaves artAvailable null', async () => {
    const { studio, s, store, imageGen } = harness();
    store.load = () => Promise.reject(new Error('first'));
    imageGen.isAvailable = () => Promise.reject(new Error('second'));
    await studio.init();
    expect(s().error).toBe('記録を読めませんでした: first');
    expect(s().artAvailable).toBeNull();
  });

  it('a failing availability alone shows its message and keeps the loaded events', async () => {
    const { studio, s, store, imageGen } = harness();
    await store.memory.append([eventOf(WORK_A)]);
    imageGen.isAvailable = () => Promise.reject('bridge down');
    await studio.init();
    expect(s().events).toHaveLength(1);
    expect(s().error).toBe('記録を読めませんでした: bridge down');
  });
});

describe('selectWork', () => {
  it('switches, resets the per-work keys and keeps the rest', async () => {
    const { studio, s, store } = harness();
    await store.memory.append([eventOf(WORK_B)]);
    studio.selectStage('press');
    studio.selectPanel('some-panel');
    studio.setTwoPage(false);
    studio.selectSpread(2);
    const messages = s().messages;
    await studio.selectWork(WORK_B);
    expect(s()).toMatchObject({ spread: 0, panel: null, spot: null, letter: null, decided: {}, stage: 'press', twoPage: false });
    expect(s().nemu.id).toBe(WORK_B);
    expect(s().report.pages).toHaveLength(3);
    expect(s().events.map((e) => e.workId)).toEqual([WORK_B]);
    expect(s().messages).toBe(messages);
  });

  it.each([['the current work', WORK_A], ['an unknown id', 'nope']])('with %s changes nothing', async (_name, id) => {
    const { studio, s } = harness();
    const before = s();
    await studio.selectWork(id);
    expect(s()).toBe(before);
  });

  it('shows the new work with no events when its load fails', async () => {
    const { studio, s, store } = harness();
    store.load = () => Promise.reject(new Error('locked'));
    await studio.selectWork(WORK_B);
    expect(s().nemu.id).toBe(WORK_B);
    expect(s().events).toEqual([]);
    expect(s().error).toBe('記録を読めませんでした: locked');
  });

  it('drops a load that finishes after another work was selected', async () => {
    const { studio, s, store } = harness();
    store.holdLoads = true;
    const toB = studio.selectWork(WORK_B);
    const toEmpty = studio.selectWork(WORK_EMPTY);
    const [loadB, loadEmpty] = store.loads;
    loadEmpty.answer([]);
    await toEmpty;
    loadB.answer([eventOf(WORK_B)]);
    await toB;
    expect(s().nemu.id).toBe(WORK_EMPTY);
    expect(s().events).toEqual([]);
  });

  it('drops the failure of a stale load too', async () => {
    const { studio, s, store } = harness();
    store.holdLoads = true;
    const toB = studio.selectWork(WORK_B);
    void studio.selectWork(WORK_A);
    store.loads[0].fail(new Error('late'));
    await toB;
    expect(s().error).toBeNull();
  });

  it('merges a late load with the events recorded meanwhile, by id', async () => {
    const { studio, s, store } = harness();
    const old = eventOf(WORK_B);
    await store.memory.append([old]);
    store.holdLoads = true;
    const switching = studio.selectWork(WORK_B);
    await studio.exportPress();
    const recorded = s().events[0];
    expect(recorded.type).toBe('press_exported');
    store.loads[0].answer([old, recorded]);
    await switching;
    expect(s().events.map((e) => e.id)).toEqual([old.id, recorded.id]);
  });

  it('init merges the same way when a decision lands before the load', async () => {
    const { studio, s, store } = harness();
    store.holdLoads = true;
    const starting = studio.init();
    await studio.exportPress();
    store.loads[0].answer([eventOf(WORK_A)]);
    await starting;
    expect(s().events.map((e) => e.type)).toEqual(['old_thing', 'press_exported']);
  });

  it('an init load that lands after a switch does not replace the new work’s events', async () => {
    const { studio, s, store } = harness();
    store.holdLoads = true;
    const starting = studio.init();
    const switching = studio.selectWork(WORK_B);
    store.loads[1].answer([eventOf(WORK_B)]);
    await switching;
    store.loads[0].answer([eventOf(WORK_A)]);
    await starting;
    await flush();
    expect(s().events.map((e) => e.workId)).toEqual([WORK_B]);
  });
});
