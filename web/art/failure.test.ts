import { describe, expect, it } from 'vitest';
import type { ArtFailureKind } from '../events';
import { artFailureText } from './failure';

describe('artFailureText', () => {
  it.each<[ArtFailureKind, string, string]>([
    ['refused', '断られました。**ネームの段階で分かったのは幸い** — 直接描かずに見せる構図に変えます（殴った後の静止／音と表情だけ／影・逆光で覆う）。', 'It refused. **Better to find out at the storyboard stage** — show it indirectly instead (the stillness after the blow, sound and expression only, covered in shadow or backlight).'],
    ['no-tool', '画像生成の道具を使わずに終わりました（コードで描こうとした）。もう一度頼めば通ることがあります。', 'It finished without using the image tool (it tried to draw with code). Asking again often works.'],
    ['died', '生成が途中で落ちました。', 'The generation died partway.'],
    ['no-record', '記録が見つかりませんでした（印の付いた走行がない）。', 'No record with that mark was found.'],
    ['unavailable', 'ここでは生成できません。**絵はこの端末の Codex CLI で作ります** — アプリ（`bash scripts/start.sh`）から開いてください。', 'Generation does not run here. **Art is made by the Codex CLI on this machine** — open the app (`bash scripts/start.sh`).'],
  ])('%s reads the same in both languages', (kind, ja, en) => {
    expect(artFailureText(kind, '', null, 'ja')).toBe(ja);
    expect(artFailureText(kind, '', null, 'en')).toBe(en);
  });

  it.each([
    ['  no\n\n  way \u3000 sorry\t', 'no way sorry'],
    ['one\r\ntwo', 'one two'],
    ['\u0085next\u0085\u2028line\u0085', 'next line'],
    ['x'.repeat(400), 'x'.repeat(300)],
    ['😀'.repeat(200), '😀'.repeat(150)],
  ])('tidies what the agent said: %j', (said, shown) => {
    expect(artFailureText('died', said, null, 'ja')).toBe(`生成が途中で落ちました。\n\n向こうの言い分: ${shown}`);
    expect(artFailureText('died', said, null, 'en')).toBe(`The generation died partway.\n\nWhat it said: ${shown}`);
  });

  it('never leaves half a character at the cut', () => {
    const text = artFailureText('died', 'x' + '😀'.repeat(200), null, 'en');
    const shown = text.split('What it said: ')[1];
    expect(shown).toBe('x' + '😀'.repeat(149));
  });

  it.each(['', '   ', '\n\u3000\t'])('adds nothing for an empty said %j', (said) => {
    expect(artFailureText('refused', said, null, 'en')).not.toContain('What it said');
  });

  it.each<[number | null, string | null]>([
    [95, '95'],
    [99.6, '100'],
    [94.6, null],
    [null, null],
    [Number.NaN, null],
  ])('adds the quota note for %s: %s', (limit, shown) => {
    const ja = artFailureText('no-record', '', limit, 'ja');
    const en = artFailureText('no-record', '', limit, 'en');
    if (shown === null) {
      expect(ja).toBe('記録が見つかりませんでした（印の付いた走行がない）。');
      expect(en).toBe('No record with that mark was found.');
    } else {
      expect(ja).toBe(`記録が見つかりませんでした（印の付いた走行がない）。\n\n※ 利用枠がほぼ上限（${shown}%）`);
      expect(en).toBe(`No record with that mark was found.\n\nNote: the usage quota is nearly full (${shown}%)`);
    }
  });

  it('puts what was said before the quota note', () => {
    expect(artFailureText('refused', 'no', 97, 'en')).toMatch(/\n\nWhat it said: no\n\nNote: the usage quota is nearly full \(97%\)$/);
  });
});
