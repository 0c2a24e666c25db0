// Rule thresholds, one constant each: a value outside a gauge's band is then
// exactly a value the page rules flag, and no rule can drift from another.
export const PANELS_MIN = 5;
export const PANELS_MAX = 8;
export const MIN_COVERAGE = 0.82;
export const MAX_COVERAGE = 0.99;
export const MIN_AREA_RATIO = 1.1;
export const MAX_DEFORM_PER_PAGE = 3;
export const MAX_RUN_FULLWIDTH = 2;
/** An edge this many degrees or more off the page axes is a slant: it deforms its panel. */
export const SLANT_DEG = 5;
