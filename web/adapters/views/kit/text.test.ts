import { describe, expect, it } from 'vitest';
import { kitText, SETTINGS, type KitDictionary } from './text';

const DICT: KitDictionary = {
  namespace: 'test',
  ja: { both: '両方 {count} 件 {name}', jaOnly: '日本語だけ' },
  en: { both: 'both {count} {name}', enOnly: 'English only' },
};

describe('kitText', () => {
  it.each([
    ['the locale first', 'en', 'both', 'both {count} {name}'],
    ['Japanese when English lacks it', 'en', 'jaOnly', '日本語だけ'],
    ['English when Japanese lacks it', 'ja', 'enOnly', 'English only'],
    ['the key when no table has it', 'ja', 'nowhere', 'nowhere'],
  ] as const)('gives %s', (_n, locale, key, want) => expect(kitText(DICT, locale, key)).toBe(want));

  it('fills only the placeholders given', () => {
    expect(kitText(DICT, 'ja', 'both', { name: 'x' })).toBe('両方 {count} 件 x');
  });

  it('fills the update texts', () => {
    expect(kitText(SETTINGS, 'ja', 'updateAvailable', { version: '0.2.0' })).toBe('新しい版 0.2.0 があります。');
  });
});
