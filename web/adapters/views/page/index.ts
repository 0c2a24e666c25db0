// The page renderer: spreads, pages, panels, letters and their plan.
export { SpreadView, SpreadPages, spreadSlots, type SpreadViewProps } from './SpreadView';
export { spreadViewProps } from './spreadProps';
export { PageView, drawsLetters, type PageViewProps, type PageSize } from './PageView';
export { PanelView, type PanelViewProps } from './PanelView';
export { OutlineView, type OutlineViewProps } from './OutlineView';
export { LetterView, letterRefOf, type LetterViewProps } from './LetterView';
export { BalloonView, balloonExtent, balloonStroke, type BalloonViewProps } from './BalloonView';
export { artUrlFor } from './art';
export { clientToPage, pageToAnchor, dropAnchor } from './drag';
export { cameraText, castText, panelMarks, flagCount, panelTitle, MIN_TEXT_WIDTH, FULL_CAMERA_WIDTH } from '../../../views';
export {
  pagePlan,
  panelPlan,
  layerPlans,
  letterPlans,
  letterText,
  sfxFontEm,
  balloonMaxHeight,
  strokeWidth,
  panelFrameKind,
  isBaseRect,
  clipPolygon,
  viewHeight,
  VIEW_WIDTH,
  PAGE_FONT,
  FLASHBACK_OPACITY,
  type PagePlan,
  type PanelPlan,
  type LayerPlan,
  type LetterPlan,
  type BalloonPlan,
  type SfxPlan,
  type Outline,
} from '../../../views';
