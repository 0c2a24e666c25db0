// The interface kit's views and hooks: the frame, sidebar, resizer, account
// menu, update banner, the kit's texts in the provided locale, and key tests.
export { AppFrame, SidebarFrame, SidebarToggle, type AppFrameProps, type SidebarFrameProps, type SidebarToggleProps } from './AppFrame';
export { AccountMenu, type AccountMenuProps } from './AccountMenu';
export { Resizer, keyWidth, RESIZE_STEP, type ResizerProps } from './Resizer';
export { UpdateBanner, bannerModel, progressPercent, type UpdateBannerProps, type UpdateBannerState } from './UpdateBanner';
export { LocaleProvider, useLocale, useKitText } from './locale';
export { kitText, SETTINGS, SHELL, type KitDictionary, type KitTable, type KitT } from './text';
export { initialOf, isComposing, isSendOnEnter, isTextEntry, matchesShortcut, type KeyLike, type KeyTargetLike } from './keys';
export { EscapeListener, topLayer, useEscapeLayer, type OpenLayer } from './layers';
export {
  isStuck,
  STICK_THRESHOLD,
  useContentSize,
  useKeyListener,
  useOnMount,
  useStickToBottom,
  useStoreState,
  type ReadableStore,
  type Size,
} from './hooks';
