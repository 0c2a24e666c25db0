import { describe, expect, it } from 'vitest';
import { promptFor } from './flow';
import { artPrompt } from './prompt';
import { artRequest, artSource } from './request';
import { paper } from '../model';
import { work } from './fixture.test-data';

const B5 = paper('B5');
const request = (label: string, rough: boolean, mark = 'm') => artRequest(artSource(work, label)!, { rough, mark, paper: B5 });

describe('artPrompt', () => {
  it('writes a rough prompt in Japanese', () => {
    const expected = [
    'ネーム（下書き）の絵。鉛筆のラフスケッチで、線だけ。塗り・網点・仕上げはしない。',
    '人物の形・ポーズ・表情・視線の向き、背景の配置が分かるところまで。それ以上は描き込まない。',
    '',
    '',
    'ケン: 黒髪の短髪、野球帽',
    '',
    '画面: バストアップ・あおり',
    '人物: 画面右にケン、驚き / 画面左にghost、バットを構える',
    '背景: 河川敷のグラウンド',
    '効果: 集中線、土煙',
    '構図: 左上と下部に余白を空け、人物や重要な要素を置かないこと',
    'アスペクト比: 1.42 : 1（91×64mm 相当）',
    '※ このコマは斜めに切られるが、絵は長方形いっぱいに描くこと（切るのは組版側）',
    '',
    '必須: 必ず内蔵の画像生成ツール（image_gen）を使って画像を1枚だけ作ること。コードで絵を描かないこと。',
    '必須: 文字・セリフ・フキダシ・書き文字・効果音・数字・ロゴを一切描かないこと。絵のみ。',
    '必須: 画像は余白なしの長方形いっぱいに描くこと（枠線・額縁をつけない）。',
    '',
    '印: morvelta-p1-2-4c1e09ab',
  ].join('\n');
    expect(artPrompt(request('p1-2', true, 'morvelta-p1-2-4c1e09ab'), 'ja')).toBe(expected);
  });

  it('writes a final prompt in English, the placeholder standing for the mark', () => {
    const expected = [
    'Ink, screentone, clean lines.',
    '',
    'Shot: Long shot · High angle',
    'Background: none (left white, figures only)',
    'Composition: Leave Top right empty — no figures or important elements there',
    'Aspect ratio: 1.42 : 1 (about 182×129mm)',
    '',
    'Required: use the built-in image generation tool (image_gen) to make exactly one image. Do not draw with code.',
    'Required: draw no text, lines, balloons, sound effects, numbers or logos at all. Picture only.',
    'Required: fill the whole rectangle with no margin (no frame, no border).',
    '',
    'Mark: <the mark for this run>',
  ].join('\n');
    expect(promptFor(work, 'p2-1', false, 'en', '<the mark for this run>')).toBe(expected);
  });

  it('leaves the figures out of a panel without cast', () => {
    const text = artPrompt(request('p2-1', true), 'ja');
    expect(text).not.toMatch(/人物:/);
    expect(text).toContain('\n\n\n画面: ');
  });

  it('names an unknown camera with nothing after the label', () => {
    const bare = { ...request('p2-1', false), camera: null };
    expect(artPrompt(bare, 'en').split('\n')).toContain('Shot: ');
  });

  it('is null for a label no panel bears', () => {
    expect(promptFor(work, 'p9-9', true, 'ja', 'x')).toBeNull();
  });
});
