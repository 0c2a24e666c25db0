import { bandSpan, formatGauge, gaugePosition, gaugeRangeText, inBand, type Gauge } from '../../check';
import type { Language } from '../../model';
import { inLang } from '../../text';

// Three decimals keep float noise out of the style text.
const percent = (f: number) => `${Number((f * 100).toFixed(3))}%`;

/** One gauge for one value: label and value, the track with its band and pin, then the ends. */
export function GaugeRow({ gauge, value, lang }: { gauge: Gauge; value: number; lang: Language }) {
  const span = bandSpan(gauge);
  const source = inLang(gauge.source, lang);
  const open = gauge.lo === null || gauge.hi === null;
  return (
    <div className="range">
      <div className="lab">
        <span title={source}>{inLang(gauge.label, lang)}</span>{' '}
        <b style={inBand(gauge, value) ? undefined : { color: 'var(--gold)' }}>{formatGauge(gauge, value)}</b>
      </div>
      <div className="track">
        {span && (
          <div
            className={open ? 'ok open' : 'ok'}
            style={{ left: percent(span[0]), width: percent(span[1] - span[0]) }}
          />
        )}
        <div className="pin" style={{ left: percent(gaugePosition(gauge, value)) }} />
      </div>
      <div className="ends">
        <span>{formatGauge(gauge, gauge.min)}</span>
        <span title={source}>{gaugeRangeText(gauge, lang)}</span>
        <span>{formatGauge(gauge, gauge.max)}</span>
      </div>
    </div>
  );
}
