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
