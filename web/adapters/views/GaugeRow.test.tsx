import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { GAUGES, type GaugeKey } from '../../check';
import { GaugeRow } from './GaugeRow';

const gauge = (key: GaugeKey) => GAUGES.find((g) => g.key === key)!;
const html = (key: GaugeKey, value: number, lang: 'ja' | 'en' = 'en') =>
  renderToStaticMarkup(<GaugeRow gauge={gauge(key)} value={value} lang={lang} />);

describe('GaugeRow', () => {
  it('shows an out-of-band coverage in gold with its band, pin and ends', () => {
    expect(html('cov', 0.815)).toBe(
      '<div class="range">' +
        '<div class="lab"><span title="MIN_COVERAGE / MAX_COVERAGE">Coverage</span> <b style="color:var(--gold)">82%</b></div>' +
        '<div class="track"><div class="ok" style="left:55%;width:42.5%"></div>' +
        '<div class="pin" style="left:53.75%"></div></div>' +
        '<div class="ends"><span>60%</span><span title="MIN_COVERAGE / MAX_COVERAGE">Settles within 82%–99%</span><span>100%</span></div>' +
        '</div>',
    );
  });

  it.each([
    ['ratio', 1.1, '<b>1.10</b>', 'class="ok open"'],
    ['panels', 12, '<b style="color:var(--gold)">12</b>', 'class="pin" style="left:100%"'],
    ['deform', 4, '<b style="color:var(--gold)">4</b>', 'class="ok open"'],
  ] as const)('%s %f shows %s and %s', (key, value, bold, part) => {
    const got = html(key, value);
    expect(got).toContain(bold);
    expect(got).toContain(part);
  });

  it('draws no band for a gauge without threshold', () => {
    const got = html('tilted', 2, 'ja');
    expect(got).not.toContain('class="ok');
    expect(got).toContain('<span title="基準なし（数えるだけ。見るのは傾きの角度と辺の共有）">斜めのコマ</span>');
    expect(got).toContain('>基準なし<');
  });
});
