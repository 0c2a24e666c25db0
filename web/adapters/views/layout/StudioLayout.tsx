// The studio's screen: the update banner, the sidebar frame, the header over
// the chat and stages panes, the reader and the guide.
import { useEffect, useRef, useState } from 'react';
import type { Work } from '../../../model';
import type { StudioController } from '../../../studio';
import { laidOutWorks } from '../../../works';
import {
  AppFrame,
  LocaleProvider,
  SidebarToggle,
  UpdateBanner,
  useKeyListener,
  useOnMount,
  useStoreState,
  type ReadableStore,
  type UpdateBannerState,
} from '../kit';
import { ReaderView } from '../reader';
import { StagesPane } from '../stages';
import { guideTopStyle, useBottomOf } from './headerBottom';
import { clampSidebarWidth, SIDEBAR_DEFAULT, togglesSidebar } from './sidebar';
import { StudioChatPane } from '../chat';
import type { GuideChat } from '../../../guide';
import { PersonaProvider, StudioGuidePanel, StudioGuideToggle } from '../guide';
import { WorkHeader } from './WorkHeader';
import { WorkSidebar } from './WorkSidebar';

/** How long a revealed panel stays highlighted. */
export const SPOT_MS = 3200;

/** What the layout needs of the update controller. */
export interface AppUpdateLike {
  readonly state: ReadableStore<UpdateBannerState>;
  /** Starts the periodic checks; the result stops them. */
  start(): () => void;
  install(): Promise<void> | void;
}

export interface StudioLayoutProps {
  readonly studio: StudioController;
  readonly guideChat: GuideChat;
  readonly appUpdate: AppUpdateLike;
  /** The works the sidebar lists; the compiled-in ones unless given. */
  readonly works?: readonly Work[];
}

export function StudioLayout({ studio, guideChat, appUpdate, works = laidOutWorks() }: StudioLayoutProps) {
  const state = useStoreState(studio.state);
  const update = useStoreState(appUpdate.state);
  const [collapsed, setCollapsed] = useState(false);
  const [width, setWidth] = useState(SIDEBAR_DEFAULT);
  const header = useRef<HTMLElement>(null);
  const headerBottom = useBottomOf(header);

  useOnMount(() => {
    void studio.init();
    return appUpdate.start();
  });

  useKeyListener((event) => {
    if (!togglesSidebar(event)) return;
    event.preventDefault();
    setCollapsed((c) => !c);
  });

  // Screen readers, fonts and hyphenation read the document's language.
  useEffect(() => {
    document.documentElement.lang = state.lang;
  }, [state.lang]);

  useEffect(() => {
    if (state.spot === null) return;
    const timer = setTimeout(() => studio.clearSpot(), SPOT_MS);
    return () => clearTimeout(timer);
  }, [state.spot, studio]);

  const sidebar = (
    <WorkSidebar
      works={works}
      currentId={state.nemu.id}
      lang={state.lang}
      width={width}
      onSelectWork={(id) => void studio.selectWork(id)}
      onCollapse={() => setCollapsed(true)}
      onWidth={(x) => setWidth(clampSidebarWidth(x))}
    />
  );

  return (
    <LocaleProvider locale={state.lang}>
      <PersonaProvider>
      {/* The reader covers the studio: nothing under it takes focus or keys meanwhile. */}
      <div className="studio-root" inert={state.reader}>
        <UpdateBanner state={update} onInstall={() => void appUpdate.install()} />
        <AppFrame collapsed={collapsed} sidebarWidth={width} sidebar={sidebar}>
          <div className={state.chat ? 'stage' : 'stage no-chat'}>
            <WorkHeader
              headerRef={header}
              state={state}
              actions={studio}
              openSidebar={collapsed ? <SidebarToggle action="open" onClick={() => setCollapsed(false)} /> : undefined}
              guideToggle={<StudioGuideToggle guideChat={guideChat} />}
            />
            {state.chat && <StudioChatPane state={state} actions={studio} />}
            <StagesPane state={state} actions={studio} />
          </div>
        </AppFrame>
      </div>
      <ReaderView state={state} actions={studio} />
      <div style={{ display: 'contents', ...guideTopStyle(headerBottom) }}>
        <StudioGuidePanel guideChat={guideChat} stage={state.stage} say={studio.say} />
      </div>
      </PersonaProvider>
    </LocaleProvider>
  );
}
