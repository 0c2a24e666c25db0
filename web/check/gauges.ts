// Gauges: a page metric shown as a position on a track with its rule's band.
import type { Language, TextPair } from '../model';
import { uiText } from '../text';
import {
  MAX_COVERAGE,
  MAX_DEFORM_PER_PAGE,
  MAX_RUN_FULLWIDTH,
  MIN_AREA_RATIO,
  MIN_COVERAGE,
  PANELS_MAX,
  PANELS_MIN,
} from './thresholds';
import type { PageReport } from './types';

export type GaugeKey = 'panels' | 'ratio' | 'cov' | 'deform' | 'fullrun' | 'tilted' | 'bleed';

export interface Gauge {
  readonly key: GaugeKey;
  readonly label: TextPair;
  /** The band; null is an open side. */
  readonly lo: number | null;
  readonly hi: number | null;
  /** The ends of the track. */
  readonly min: number;
  readonly max: number;
  readonly fix?: number;
  readonly pct?: boolean;
  /** Where the band comes from, shown as a tooltip. */
  readonly source: TextPair;
}

export const GAUGES: readonly Gauge[] = [
  {
    key: 'panels',
    label: { ja: 'コマ数', en: 'Panels' },
    lo: PANELS_MIN,
    hi: PANELS_MAX,
    min: 1,
    max: 11,
    source: { ja: '前身の PANELS_MIN / PANELS_MAX', en: 'PANELS_MIN / PANELS_MAX' },
  },
  {
    key: 'ratio',
    label: { ja: '大小の比', en: 'Size spread' },
    lo: MIN_AREA_RATIO,
    hi: null,
    min: 1,
    max: 6,
    fix: 2,
    source: { ja: '前身の MIN_AREA_RATIO（上限は前身にも無い）', en: 'MIN_AREA_RATIO (no upper bound)' },
  },
  {
    key: 'cov',
    label: { ja: '被覆', en: 'Coverage' },
    lo: MIN_COVERAGE,
    hi: MAX_COVERAGE,
    min: 0.6,
    max: 1,
    pct: true,
    source: { ja: '前身の MIN_COVERAGE / MAX_COVERAGE', en: 'MIN_COVERAGE / MAX_COVERAGE' },
  },
  {
    key: 'deform',
    label: { ja: '変形コマ', en: 'Deformed' },
    lo: null,
    hi: MAX_DEFORM_PER_PAGE,
    min: 0,
    max: 6,
    source: {
      ja: '前身の MAX_DEFORM_PER_PAGE（ページの下限は無い。作品で 0 だと咎められる）',
      en: 'MAX_DEFORM_PER_PAGE (no per-page lower bound; zero across the work is flagged)',
    },
  },
  {
    key: 'fullrun',
    label: { ja: '全幅の連続', en: 'Full-width run' },
    lo: null,
    hi: MAX_RUN_FULLWIDTH,
    min: 0,
    max: 5,
    source: { ja: '前身の MAX_RUN_FULLWIDTH', en: 'MAX_RUN_FULLWIDTH' },
  },
  {
    key: 'tilted',
    label: { ja: '斜めのコマ', en: 'Tilted' },
    lo: null,
    hi: null,
    min: 0,
    max: 6,
    source: {
      ja: '基準なし（数えるだけ。見るのは傾きの角度と辺の共有）',
      en: 'no threshold (counted only; the angle and shared edges are what is judged)',
    },
  },
  {
    key: 'bleed',
    label: { ja: '断ち切り', en: 'Bleed' },
    lo: null,
    hi: null,
    min: 0,
    max: 6,
    source: {
      ja: '基準なし（作品で 0 だと咎められる。ノド側へ断ち切ると指摘）',
      en: 'no threshold (zero across the work is flagged; bleeding into the gutter is)',
    },
  },
];

/** The bounds belong to the band. */
export function inBand(g: Gauge, v: number): boolean {
  return !((g.lo !== null && v < g.lo) || (g.hi !== null && v > g.hi));
}

export function gaugePosition(g: Gauge, v: number): number {
  return Math.min(1, Math.max(0, (v - g.min) / (g.max - g.min)));
}

export function bandSpan(g: Gauge): readonly [number, number] | null {
  if (g.lo === null && g.hi === null) return null;
  return [g.lo === null ? 0 : gaugePosition(g, g.lo), g.hi === null ? 1 : gaugePosition(g, g.hi)];
}

export function formatGauge(g: Gauge, v: number): string {
  if (g.pct) return `${Math.round(v * 100)}%`;
  if (g.fix !== undefined) return v.toFixed(g.fix);
  return String(v);
}

export function gaugeValue(g: Gauge, report: PageReport): number {
  return report.metrics[g.key];
}

/** The band in words: "Settles within 5–8", "min 1.10", "max 3" or "no threshold". */
export function gaugeRangeText(g: Gauge, lang: Language): string {
  if (g.lo === null && g.hi === null) return uiText('noThreshold', lang);
  if (g.lo === null) return `${uiText('maxOf', lang)} ${formatGauge(g, g.hi as number)}`;
  if (g.hi === null) return `${uiText('minOf', lang)} ${formatGauge(g, g.lo)}`;
  return `${uiText('settleRange', lang)} ${formatGauge(g, g.lo)}–${formatGauge(g, g.hi)}`;
}
