// The tier layout engine and the page view geometry: pure functions in page fractions.
// Names for the operations: layoutPage (lay out a page), mergeLayout (merge, throws
// LayoutMismatchError), gutterSide, pageAspect, pagePixelSize, spreadPages, firstReadPage,
// spreadCount, spreadOfPage, spreadLabel, paintOrder, panelBox, junctionTolerance;
// clampAnchors (the anchor clamp), round4 (every output coordinate), weightSize.
// Plans that cannot be laid out at all (heights or widths summing to 0, an inset
// without rect) throw TierPlanError instead of yielding NaN polygons.
export type { Box, Cell, LayoutEntry, Over, Side, Tier, TierPlan, TierPlanPage } from './types';
export { LayoutMismatchError, TierPlanError } from './errors';
export {
  ANCHOR_MARGIN,
  BLEED_HIGH,
  BLEED_LOW,
  CELL_GAP,
  TIER_GAP,
  round4,
  weightSize,
} from './geometry';
export { clampAnchors } from './cell';
export { layoutPage } from './tiers';
export { mergeLayout } from './merge';
export {
  firstReadPage,
  gutterSide,
  junctionTolerance,
  pageAspect,
  pagePixelSize,
  paintOrder,
  panelBox,
  spreadCount,
  spreadLabel,
  spreadOfPage,
  spreadPages,
} from './view';
