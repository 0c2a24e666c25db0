import { describe, expect, it } from 'vitest';
import { bandSpan, formatGauge, gaugePosition, gaugeRangeText, GAUGES, inBand, type GaugeKey } from './gauges';

const gauge = (key: GaugeKey) => GAUGES.find((g) => g.key === key)!;

describe('gauges', () => {
  it('come in their order with the ranges and ends they show', () => {
    expect(GAUGES.map((g) => gaugeRangeText(g, 'en'))).toEqual([
      'Settles within 5–8',
      'min 1.10',
      'Settles within 82%–99%',
      'max 3',
      'max 2',
      'no threshold',
      'no threshold',
    ]);
    expect(GAUGES.map((g) => [formatGauge(g, g.min), formatGauge(g, g.max)])).toEqual([
      ['1', '11'],
      ['1.00', '6.00'],
      ['60%', '100%'],
      ['0', '6'],
      ['0', '5'],
      ['0', '6'],
      ['0', '6'],
    ]);
    expect(gaugeRangeText(gauge('panels'), 'ja')).toBe('落ち着く範囲 5–8');
  });

  it.each([
    ['panels', 4, false],
    ['panels', 5, true],
    ['panels', 8, true],
    ['panels', 9, false],
    ['ratio', 1.1, true],
    ['ratio', 1.0999, false],
    ['ratio', 40, true],
    ['cov', 0.815, false],
    ['cov', 0.82, true],
    ['cov', 0.99, true],
    ['cov', 0.9901, false],
    ['deform', 3, true],
    ['deform', 4, false],
    ['fullrun', 2, true],
    ['fullrun', 3, false],
    ['tilted', 99, true],
  ] as const)('%s %f in band: %s', (key, v, want) => {
    expect(inBand(gauge(key), v)).toBe(want);
  });

  it.each([
    ['cov', 0.815, '82%'],
    ['ratio', 1.1, '1.10'],
    ['ratio', 19372 / 4488, '4.32'],
    ['panels', 12, '12'],
    ['cov', 0.9477, '95%'],
  ] as const)('%s %f shows as %s', (key, v, text) => {
    expect(formatGauge(gauge(key), v)).toBe(text);
  });

  it.each([
    ['panels', 12, 1],
    ['panels', 0, 0],
    ['panels', 6, 0.5],
  ] as const)('%s %f sits at %f of the track', (key, v, pos) => {
    expect(gaugePosition(gauge(key), v)).toBe(pos);
  });

  it.each([
    ['panels', [0.4, 0.7]],
    ['ratio', [0.02, 1]],
    ['deform', [0, 0.5]],
    ['tilted', null],
  ] as const)('%s band spans %j', (key, span) => {
    const got = bandSpan(gauge(key));
    if (span === null) expect(got).toBeNull();
    else span.forEach((v, k) => expect(got![k]).toBeCloseTo(v, 12));
  });
});
