import { describe, expect, it } from 'vitest';
import { firstReadPageOf } from './view';
import { harness, WORK_A, WORK_EMPTY } from '../testing/studio';

describe('spreads', () => {
  it.each([
    // four pages: two-page spreads [1], [2–3], [4]; single pages 1…4
    [true, 0, 5, 2],
    [true, 2, -9, 0],
    [true, 1, 1, 2],
    [false, 0, 3, 3],
    [false, 3, 1, 3],
  ])('stepSpread in two-page %s from %i by %i → %i', (twoPage, from, n, to) => {
    const { studio, s } = harness();
    studio.setTwoPage(twoPage);
    studio.selectSpread(from);
    studio.stepSpread(n);
    expect(s().spread).toBe(to);
  });

  it.each([true, false])('stepSpread on a work without pages stays at 0 (two-page %s)', async (twoPage) => {
    const { studio, s } = harness();
    await studio.selectWork(WORK_EMPTY);
    studio.setTwoPage(twoPage);
    studio.stepSpread(1);
    expect(s().spread).toBe(0);
  });

  it.each([
    [true, 3, 2],
    [true, 2, 1],
    [false, 3, 3],
    [true, 0, 0],
  ])('goToPage in two-page %s at position %i shows spread %i and closes the contents', (twoPage, position, spread) => {
    const { studio, s } = harness();
    studio.setTwoPage(twoPage);
    studio.toggleToc();
    studio.goToPage(position);
    expect(s()).toMatchObject({ spread, toc: false });
  });

  it.each([
    // right-bound: spread 1 of two-page mode is read from page 2
    [true, 1, false, 1, 2],
    [false, 2, true, 1, 2],
    [false, 3, true, 2, 4],
    [true, 2, false, 3, 4],
  ])('setTwoPage from two-page %s spread %i to %s → spread %i, still reading page %i', (fromTwo, spread, toTwo, expected, page) => {
    const { studio, s } = harness();
    studio.setTwoPage(fromTwo);
    studio.selectSpread(spread);
    studio.setTwoPage(toTwo);
    expect(s()).toMatchObject({ twoPage: toTwo, spread: expected });
    expect(firstReadPageOf(s())?.page).toBe(page);
  });

  it('setTwoPage on a work without pages lands on spread 0', async () => {
    const { studio, s } = harness();
    await studio.selectWork(WORK_EMPTY);
    studio.setTwoPage(false);
    expect(s().spread).toBe(0);
    expect(firstReadPageOf(s())).toBeNull();
  });
});

describe('small actions', () => {
  it('clearSpot and dismissError reset their keys', async () => {
    const { studio, s, store } = harness();
    studio.revealIssue(1, { code: 'panel-absent', panel: 'p1-1' });
    store.append = () => Promise.reject(new Error('x'));
    await studio.exportPress();
    studio.clearSpot();
    studio.dismissError();
    expect(s()).toMatchObject({ spot: null, error: null, panel: s().nemu.pages[0].panels[0].id });
  });
});

describe('exportPress', () => {
  it('records the sheet, trim, bleed, pages and distinct art, then posts the press line', async () => {
    const { studio, s, store, imageGen } = harness();
    const shaB = 'bb'.repeat(32);
    const shaA = 'aa'.repeat(32);
    for (const [label, sha] of [['p1-1', shaB], ['p1-2', shaA], ['p1-3', shaB]]) {
      const asking = studio.requestArt(label, true);
      imageGen.generates.at(-1)!.answer({ ok: true, sha256: sha, bytes: 1, model: 'codex' });
      await asking;
    }
    await studio.exportPress();
    const event = (await store.memory.load(WORK_A)).at(-1)!;
    expect(event).toMatchObject({ context: 'press', type: 'press_exported', actor: { kind: 'user' } });
    expect(JSON.stringify(event.payload)).toBe(
      JSON.stringify({ sheetMm: [188, 263], trimMm: [182, 257], bleedMm: 3, pages: 4, art: [shaA, shaB] }),
    );
    expect(s().messages.at(-1)).toMatchObject({
      me: false,
      stage: 'press',
      text: '入稿用に書き出しました。渡したのは **188×263mm × 4ページ**です。',
    });
  });

  it('still posts the press line when the record fails', async () => {
    const { studio, s, store } = harness({ initialLang: 'en' });
    store.append = () => Promise.reject(new Error('gone'));
    await studio.exportPress();
    expect(s().error).toBe('Could not store the record: gone');
    expect(s().messages.at(-1)?.text).toBe('Exported for press: **188×263mm × 4 pages**.');
  });
});
