// Rule thresholds that the gauges show as bands: one constant each, so a value
// outside a band is exactly a value the page rules flag.
export const PANELS_MIN = 5;
export const PANELS_MAX = 8;
export const MIN_COVERAGE = 0.82;
export const MAX_COVERAGE = 0.99;
export const MIN_AREA_RATIO = 1.1;
export const MAX_DEFORM_PER_PAGE = 3;
export const MAX_RUN_FULLWIDTH = 2;
