import { describe, expect, it } from 'vitest';
import { cameraLabel, cornersLabel, effectsLabel, isWideShot, shotLabel } from './labels';
import { panelById, panelIdOfLabel } from './lookup';
import { matchIntent } from './intents';
import type { Camera, Work } from './types';
import { ANGLES, SHOTS } from './vocab';

const cam = (shot: Camera['shot'], angle: Camera['angle']): Camera => ({ shot, angle });

describe('labels', () => {
  it.each([
    ['camera', cameraLabel(cam('bust', 'low-angle'), 'ja'), `${SHOTS[3].ja}・${ANGLES[1].ja}`],
    ['camera en', cameraLabel(cam('bust', 'low-angle'), 'en'), 'Bust shot · Low angle'],
    ['effects', effectsLabel(['focus-lines', 'dust-cloud'], 'ja'), '集中線、土煙'],
    ['effects en', effectsLabel(['focus-lines', 'dust-cloud'], 'en'), 'Focus lines, Dust cloud'],
    ['no effects', effectsLabel([], 'ja'), ''],
    ['corners', cornersLabel(['top-left', 'bottom'], 'ja'), '左上と下部'],
    ['corners en', cornersLabel(['top-left', 'bottom'], 'en'), 'Top left and Bottom'],
    ['no corners', cornersLabel([], 'en'), ''],
    ['unknown value shows as itself', shotLabel('drone' as Camera['shot'], 'ja'), 'drone'],
  ])('%s', (_name, got, want) => {
    expect(got).toBe(want);
  });

  it('is in the language given, whichever was asked for before', () => {
    expect(shotLabel('long', 'en')).toBe('Long shot');
    expect(shotLabel('long', 'ja')).toBe(SHOTS[1].ja);
    expect(shotLabel('long', 'en')).toBe('Long shot');
  });

  it.each([
    [cam('medium', 'high-angle'), true],
    [cam('long', 'eye-level'), true],
    [cam('whole-view', 'low-angle'), true],
    [cam('bust', 'low-angle'), false],
    [cam('full-body', 'eye-level'), false],
  ])('wide shot %o → %s', (camera, wide) => {
    expect(isWideShot(camera)).toBe(wide);
  });
});

describe('panel lookups', () => {
  const p = (id: string, label: string) => ({ id, label, camera: cam('bust', 'eye-level'), weight: 2, poly: [] });
  const metrics = { panels: 0, tilted: 0, deform: 0, bleed: 0, fullrun: 0, ratio: 0, cov: 0 };
  const work: Work = {
    id: 'w',
    meta: { title: 't', pageSize: 'B5', writingMode: 'vertical', direction: 'rtl', style: '' },
    characters: [],
    pages: [
      { page: 1, note: '', metrics, panels: [p('a', 'p1-1'), p('b', 'p1-2')] },
      { page: 2, note: '', metrics, panels: [p('c', 'p2-1'), p('b', 'p1-2')] },
    ],
  };
  it('finds the first panel in page order', () => {
    expect(panelById(work, 'b')).toBe(work.pages[0].panels[1]);
    expect(panelIdOfLabel(work, 'p2-1')).toBe('c');
  });
  it('yields null for an id or label no panel has', () => {
    expect(panelById(work, 'zz')).toBeNull();
    expect(panelIdOfLabel(work, 'p9-1')).toBeNull();
  });
});

describe('matchIntent', () => {
  it.each([
    ['ここを描き直してほしい', 'redo'],
    ['please CHECK page 2', 'check'],
    ['PDFで入れたい', 'press'],
    ['チェックしてからラフを', 'check'],
    ['Draw it', 'art'],
    ['こんにちは', null],
  ])('%s → %s', (text, intent) => {
    expect(matchIntent(text)).toBe(intent);
  });
});
