import { describe, expect, it } from 'vitest';
import { ANGLES, SHOTS, cameraLabel } from '../model';
import { uiFormat, uiText } from './ui';
import { fillPlaceholders } from './format';
import { textIn } from './table';

describe('uiFormat', () => {
  it.each([
    ['flagsCount', { count: 3 }, 'ja', '3件'],
    ['flagsCount', { count: 3 }, 'en', '3'],
    ['sheetOfWork', {}, 'ja', '{label} の紙面'],
    ['eventCount', { count: 0 }, 'ja', 'イベント 0 件'],
    ['pageCounter', { now: 2, all: 5 }, 'en', 'Page 2 of 5'],
    ['noStoryFor', { title: '{title}' }, 'en', 'No story yet for “{title}”'],
    ['appendFailedWith', { why: 'x' }, 'ja', '記録できませんでした: x'],
  ] as const)('%s %o in %s → %s', (key, values, lang, text) => expect(uiFormat(key, values, lang)).toBe(text));

  it('writes non-text values in their plain form', () => {
    expect(fillPlaceholders('{a}/{b}/{c}', { a: true, b: 1.5, c: -0 })).toBe('true/1.5/0');
  });

  it('leaves a placeholder alone when only the prototype knows its name', () => {
    expect(fillPlaceholders('{toString} {constructor} {__proto__}', {})).toBe('{toString} {constructor} {__proto__}');
  });
});

describe('placeholders', () => {
  // Filled in one pass: what a value puts in is never read as a placeholder,
  // nor as a replacement pattern.
  it.each([
    ['{a}-{b}', { a: '{b}', b: 'x' }, '{b}-x'],
    ['{b}-{a}', { a: '{b}', b: 'x' }, 'x-{b}'],
    ['{a}', { a: '{a}' }, '{a}'],
    ['{a}', { a: "$& $1 $$ $'" }, "$& $1 $$ $'"],
    ['{a}{missing}', { a: '{missing}' }, '{missing}{missing}'],
  ])('%s with %o → %s', (template, values, text) => {
    expect(fillPlaceholders(template, values)).toBe(text);
    expect(textIn({ t: { ja: template, en: template } }, 't', 'en', values)).toBe(text);
  });
});

describe('language', () => {
  it('is the one given to each lookup, whatever was asked before', () => {
    expect(uiText('close', 'en')).toBe('Close');
    expect(uiText('close', 'ja')).toBe('閉じる');
    expect(uiFormat('flagsCount', { count: 2 }, 'en')).toBe('2');
    const camera = { shot: SHOTS[0].value, angle: ANGLES[0].value };
    expect(cameraLabel(camera, 'en')).not.toBe(cameraLabel(camera, 'ja'));
  });
});
