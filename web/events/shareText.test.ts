import { describe, expect, it } from 'vitest';
import { humanShareText } from './shareText';

describe('humanShareText', () => {
  it.each([
    [0, 0, 'ja', '記録なし'],
    [0, 0, 'en', 'nothing recorded'],
    [29, 200, 'ja', '人 15%（200件）'],
    [1, 8, 'en', 'Human 13% — 8 in the record'],
  ] as const)('%i of %i in %s', (user, total, lang, text) => expect(humanShareText({ user, total }, lang)).toBe(text));
});
