import { afterEach, describe, expect, it } from 'vitest';
import { ANGLES, SHOTS, cameraLabel } from '../model';
import { setCurrentLang } from './lang';
import { uiFormat, uiText } from './ui';
import { fillPlaceholders } from './format';

afterEach(() => setCurrentLang('ja'));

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

describe('current language', () => {
  it('is Japanese until set, and is the default of every lookup', () => {
    expect(uiText('close')).toBe('閉じる');
    setCurrentLang('en');
    expect(uiText('close')).toBe('Close');
    expect(uiFormat('flagsCount', { count: 2 })).toBe('2');
    expect(uiText('close', 'ja')).toBe('閉じる');
  });

  it('drives the model’s labels too', () => {
    const camera = { shot: SHOTS[0].value, angle: ANGLES[0].value };
    const ja = cameraLabel(camera);
    setCurrentLang('en');
    expect(cameraLabel(camera)).not.toBe(ja);
  });
});
