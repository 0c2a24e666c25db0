// The header row: the work's line, the split, the actions, the page band,
// where the record lives, and the one error line.
import { BookOpen, Download, MessageSquare } from 'lucide-react';
import type { ReactNode, Ref } from 'react';
import { spreadOfPage } from '../../../layout';
import { directionLabel, pageSizeLabel, writingModeLabel, type Language } from '../../../model';
import type { StudioActions, StudioState } from '../../../studio';
import { LANGUAGE_NAMES, LANGUAGES, uiFormat, uiText } from '../../../text';
import { panelCount, splitBadge } from './split';

export interface WorkHeaderProps {
  readonly state: StudioState;
  readonly actions: StudioActions;
  /** The sidebar's open button, while the sidebar is collapsed. */
  readonly openSidebar?: ReactNode;
  /** The guide's toggle. */
  readonly guideToggle?: ReactNode;
  /** The header element, measured to hang the guide panel below it. */
  readonly headerRef?: Ref<HTMLElement>;
}

const AT_RIGHT = { marginLeft: 'auto' } as const;

export function WorkHeader({ state, actions, openSidebar, guideToggle, headerRef }: WorkHeaderProps) {
  const { lang, nemu } = state;
  const { meta } = nemu;
  const sub = uiFormat(
    'workSub',
    {
      size: pageSizeLabel(meta.pageSize, lang),
      bind: directionLabel(meta.direction, lang),
      flow: writingModeLabel(meta.writingMode, lang),
      pages: nemu.pages.length,
      panels: panelCount(nemu),
    },
    lang,
  );
  return (
    <header className="work-header" ref={headerRef}>
      {openSidebar}
      <button
        type="button"
        className="icon-btn chat-toggle"
        aria-pressed={state.chat}
        aria-label={uiText('chatPane', lang)}
        title={uiText(state.chat ? 'hideChat' : 'showChat', lang)}
        onClick={() => actions.toggleChat()}
      >
        <MessageSquare size={16} aria-hidden />
      </button>
      <div className="work-header-title">
        {meta.title}
        <span className="work-sub">{sub}</span>
      </div>
      <div className="work-header-actions">
        <SplitBadgeView state={state} />
        <button type="button">
          <Download size={14} aria-hidden /> {uiText('export', lang)}
        </button>
        <button type="button" onClick={() => actions.setReader(true)}>
          <BookOpen size={14} aria-hidden /> {uiText('read', lang)}
        </button>
        {guideToggle}
        <LangSwitch lang={lang} onLang={(l) => actions.setLang(l)} />
      </div>
      <PageBand state={state} actions={actions} />
      <StoreLine state={state} />
      {state.error !== null && (
        <div className="error-line" role="alert">
          ⚠ {state.error}
          <button type="button" style={AT_RIGHT} onClick={() => actions.dismissError()}>
            {uiText('close', lang)}
          </button>
        </div>
      )}
    </header>
  );
}

function SplitBadgeView({ state }: { state: StudioState }) {
  const { percent, ai, text } = splitBadge(state.split, state.lang);
  return (
    <span className="split" title={uiText('split', state.lang)}>
      <span className="bar">
        <span className="h" style={{ width: `${percent}%` }} />
        <span className="a" style={{ width: `${ai}%` }} />
      </span>
      <span className="muted">{text}</span>
    </span>
  );
}

function LangSwitch({ lang, onLang }: { lang: Language; onLang: (lang: Language) => void }) {
  return (
    <span className="langswitch" title={uiText('language', lang)}>
      {LANGUAGES.map((l) => (
        <button key={l} type="button" className={l === lang ? 'on' : undefined} onClick={() => onLang(l)}>
          {LANGUAGE_NAMES[l]}
        </button>
      ))}
    </span>
  );
}

function PageBand({ state, actions }: { state: StudioState; actions: StudioActions }) {
  return (
    <nav className="page-band" aria-label={uiText('pages', state.lang)}>
      {state.nemu.pages.map((page, index) => (
        <button
          key={page.page}
          type="button"
          title={page.note}
          className={spreadOfPage(index, state.twoPage) === state.spread ? 'on' : undefined}
          onClick={() => actions.goToPage(index)}
        >
          {`P.${page.page}\u3000${page.note}`}
        </button>
      ))}
    </nav>
  );
}

function StoreLine({ state }: { state: StudioState }) {
  const { lang } = state;
  if (state.runtime === 'browser') {
    return <div className="store-line browser">⚠ {uiText('inMemoryWarning', lang)}</div>;
  }
  return (
    <div className="store-line">
      {uiText('storedAt', lang)} <code>{state.storePath ?? '…'}</code>
      <span style={AT_RIGHT}>{uiFormat('eventCount', { count: state.events.length }, lang)}</span>
    </div>
  );
}
