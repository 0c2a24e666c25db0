import { describe, expect, it } from 'vitest';
import { topLayer } from './layers';

const layer = (name: string, level: number, opened: number) => ({ name, level, opened });

describe('topLayer', () => {
  it.each([
    ['nothing open', [], null],
    ['the guide opened over the reader', [layer('reader', 30, 1), layer('guide', 95, 2)], 'guide'],
    ['the reader opened while the guide stays above it', [layer('guide', 95, 1), layer('reader', 30, 2)], 'guide'],
    ['two layers at one level: the later', [layer('a', 11, 4), layer('b', 11, 7), layer('c', 11, 5)], 'b'],
  ])('%s → %s', (_n, layers, want) => {
    expect(topLayer(layers)?.name ?? null).toBe(want);
  });
});
