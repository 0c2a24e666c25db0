import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { Page } from '../../../model';
import { initialState } from '../../../studio/state';
import { fixtureWork, WORK_A } from '../../../testing/studio';
import type { StudioState } from '../../../studio';
import { STAGES } from '../../../text';
import { ReaderView, type ReaderActions } from './ReaderView';
import { footerLabel, readerKeyAction, readerMaxHeight, stageOption, tocEntry } from './readerText';

const noop = () => {};
const actions: ReaderActions = {
  setReader: noop,
  stepSpread: noop,
  selectStage: noop,
  setTwoPage: noop,
  setReaderTheme: noop,
  toggleToc: noop,
  goToPage: noop,
};

function state(extra: Partial<StudioState> = {}): StudioState {
  let n = 0;
  const base = initialState('browser', 'ja', fixtureWork(WORK_A, 5), () => `m${n++}`);
  return { ...base, reader: true, ...extra };
}

const html = (s: StudioState) => renderToStaticMarkup(<ReaderView state={s} actions={actions} />);

describe('reader keys', () => {
  it.each([
    ['Escape', { kind: 'close' }],
    ['ArrowRight', { kind: 'step', n: -1 }],
    ['ArrowLeft', { kind: 'step', n: 1 }],
    ['ArrowUp', null],
    ['Enter', null],
    ['escape', null],
  ])('%s', (key, action) => expect(readerKeyAction(key)).toEqual(action));
});

describe('reader texts', () => {
  it.each([
    ['短い', 'P.3\u3000短い'],
    ['一二三四五六七八九十一二三四五六', 'P.3\u3000一二三四五六七八九十一二三四五六'],
    ['一二三四五六七八九十一二三四五六七八', 'P.3\u3000一二三四五六七八九十一二三四五六'],
    ['😀'.repeat(20), `P.3\u3000${'😀'.repeat(16)}`],
    ['', 'P.3\u3000'],
  ])('contents entry of note %j', (note, entry) => expect(tocEntry({ page: 3, note })).toBe(entry));

  const pages = fixtureWork(WORK_A, 5).pages;
  it.each([
    [0, true, 'rtl', 'ja', 'P.1 / 5ページ（1 / 3）'],
    [1, true, 'rtl', 'ja', 'P.2–3 / 5ページ（2 / 3）'],
    [1, true, 'ltr', 'en', 'P.2–3 / 5 · Spread 2 of 3'],
    [4, false, 'rtl', 'en', 'P.5 / 5 · Page 5 of 5'],
  ] as const)('footer of spread %s (two-page %s, %s, %s)', (spread, twoPage, direction, lang, label) => {
    expect(footerLabel(pages as Page[], spread, twoPage, direction, lang)).toBe(label);
  });

  it('numbers the stage options from 1', () => {
    expect(stageOption(STAGES[0], 'ja')).toBe('1. 原作');
    expect(stageOption(STAGES[8], 'en')).toBe('9. Press');
  });

  it.each([
    [0, 120],
    [172, 120],
    [600, 548],
  ])('stage area %s px high limits the spread to %s px', (h, max) => expect(readerMaxHeight(h)).toBe(max));
});

describe('ReaderView', () => {
  it('draws nothing while the reader is closed', () => expect(html(state({ reader: false }))).toBe(''));

  it('draws the bar, the stage area and the footer', () => {
    const out = html(state({ spread: 1 }));
    expect(out).toContain('<span class="title">work 00a1</span>');
    expect(out).toContain('<option value="layout" selected="">4. コマ割り</option>');
    expect(out).toMatch(/<button type="button" class="on">見開き<\/button><button type="button">単ページ<\/button>/);
    expect(out).toMatch(/class="on">白<\/button><button type="button">生成り<\/button><button type="button">黒</);
    expect(out).toContain('class="rstage"');
    expect(out).toContain('P.2–3 / 5ページ（2 / 3）');
    expect(out).not.toContain('class="toc"');
  });

  it.each([
    ['cream', 'rstage cream', '生成り'],
    ['dark', 'rstage dark', '黒'],
  ] as const)('marks the %s theme', (readerTheme, cls, button) => {
    const out = html(state({ readerTheme }));
    expect(out).toContain(`class="${cls}"`);
    expect(out).toContain(`class="on">${button}<`);
  });

  it('lists the pages in the contents while it is on', () => {
    const out = html(state({ toc: true, lang: 'en' }));
    expect(out).toContain('<div class="toc"><div class="muted">Pages</div>');
    expect(out.match(/P\.\d\u3000/g)).toHaveLength(5);
  });
});
