// Summaries shared by the benchmarks: a sample's median, 95th percentile and
// maximum, and their printed form.

export interface Quantiles {
  readonly median: number;
  readonly p95: number;
  readonly max: number;
}

export function quantiles(samples: readonly number[]): Quantiles {
  const s = [...samples].sort((a, b) => a - b);
  const at = (q: number) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { median: at(0.5), p95: at(0.95), max: s[s.length - 1] };
}

/** Median, p95 and max in fixed 8-character columns. */
export function quantileColumns(q: Quantiles): string {
  const fmt = (v: number) => v.toFixed(3).padStart(8);
  return `${fmt(q.median)}${fmt(q.p95)}${fmt(q.max)}`;
}
