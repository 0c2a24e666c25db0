// The guide's views: the launcher, the panel with its persona menu, the avatar,
// the persona provider and the Markdown renderer with in-app links.
export { GuideToggle, type GuideToggleProps } from './GuideToggle';
export { GuidePanel, type GuidePanelProps } from './GuidePanel';
export { GuideMenu, type GuideMenuProps } from './GuideMenu';
export { GuideAvatar, type GuideAvatarProps } from './GuideAvatar';
export { PersonaProvider, usePersonas, type PersonaChoices, type PersonaProviderProps } from './personas';
export { Markdown, appLinkTarget, keepAppAddress, type AppLinkTarget, type MarkdownProps } from './Markdown';
export { menuPlacement, submitsOnKey, MENU_WIDTH, type MenuPosition } from './placement';
export { StudioGuidePanel, StudioGuideToggle, type StudioGuidePanelProps } from './StudioGuide';
