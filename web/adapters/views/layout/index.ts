// The studio's main layout and its pieces.
export { StudioLayout, SPOT_MS, type StudioLayoutProps, type AppUpdateLike } from './StudioLayout';
export { WorkHeader, type WorkHeaderProps } from './WorkHeader';
export { WorkSidebar, type WorkSidebarProps } from './WorkSidebar';
export { clampSidebarWidth, togglesSidebar, SIDEBAR_DEFAULT, SIDEBAR_MIN, SIDEBAR_MAX } from './sidebar';
export { splitBadge, panelCount, type SplitBadge } from './split';
