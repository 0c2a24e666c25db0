// The full-screen reader: one spread at a time over everything else.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type RefObject } from 'react';
import type { StudioActions, StudioState } from '../../../studio';
import { firstReadPageOf } from '../../../studio';
import { STAGES, stageOf, uiText, type StageId } from '../../../text';
import { isTextEntry, useContentSize, useEscapeLayer, useKeyListener } from '../kit';
import { SpreadView, spreadViewProps } from '../page';
import { footerLabel, readerKeyAction, readerMaxHeight, stageOption, tocEntry } from './readerText';

export type ReaderActions = Pick<
  StudioActions,
  'setReader' | 'stepSpread' | 'selectStage' | 'setTwoPage' | 'setReaderTheme' | 'toggleToc' | 'goToPage'
>;

export interface ReaderViewProps {
  readonly state: StudioState;
  readonly actions: ReaderActions;
}

const THEMES = [
  ['white', 'white'],
  ['cream', 'cream'],
  ['dark', 'black'],
] as const;

/** The reader's stacking level: over the studio, under the guide. */
const READER_LEVEL = 30;

// Keys typed into a field (the guide's question box over the reader) stay there.
function useReaderKeys(open: boolean, actions: ReaderActions): void {
  const act = (e: KeyboardEvent) => {
    const action = readerKeyAction(e.key);
    if (!action || isTextEntry(e.target as HTMLElement | null)) return;
    e.preventDefault();
    if (action.kind === 'close') actions.setReader(false);
    else actions.stepSpread(action.n);
  };
  useKeyListener((e) => {
    if (e.key !== 'Escape') act(e);
  }, open);
  // Escape closes the reader only when no layer lies above it.
  useEscapeLayer(READER_LEVEL, act, open);
}

export function ReaderView({ state, actions }: ReaderViewProps) {
  useReaderKeys(state.reader, actions);
  return state.reader ? <ReaderBody state={state} actions={actions} /> : null;
}

// What Tab may reach in the reader.
const TABBABLE = 'button:not(:disabled), select:not(:disabled), [tabindex="0"]';

/** Keeps Tab and Shift+Tab among the reader's own controls, round and round. */
function cycleTab(event: ReactKeyboardEvent<HTMLElement>): void {
  if (event.key !== 'Tab') return;
  const reader = event.currentTarget;
  const controls = [...reader.querySelectorAll<HTMLElement>(TABBABLE)];
  if (controls.length === 0) return;
  const at = document.activeElement;
  const first = controls[0];
  const last = controls[controls.length - 1];
  const to = event.shiftKey ? (at === first || at === reader ? last : null) : at === last ? first : null;
  if (!to) return;
  event.preventDefault();
  to.focus();
}

/**
 * Focus moves into the reader while it is open and back to what had it before
 * (the control that opened it), once the studio takes keys again.
 */
function useReaderFocus(reader: RefObject<HTMLDivElement | null>): void {
  // Read while drawing, before the studio turns inert and its focus is dropped.
  const [opener] = useState(() => (typeof document === 'undefined' ? null : document.activeElement));
  useLayoutEffect(() => {
    reader.current?.focus();
  }, [reader]);
  useEffect(
    () => () => {
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
    },
    [opener],
  );
}

function ReaderBody({ state, actions }: ReaderViewProps) {
  const area = useRef<HTMLDivElement>(null);
  const reader = useRef<HTMLDivElement>(null);
  const { height } = useContentSize(area);
  useReaderFocus(reader);

  const lang = state.lang;
  const work = state.nemu;
  const { pages, meta } = work;
  const stage = stageOf(state.stage) ?? STAGES[0];
  const theme = state.readerTheme;
  const on = (yes: boolean) => (yes ? 'on' : undefined);

  return (
    <div
      ref={reader}
      className="reader"
      role="dialog"
      aria-modal="true"
      aria-label={meta.title}
      tabIndex={-1}
      onKeyDown={cycleTab}
      style={{ position: 'fixed', inset: 0, zIndex: 30, display: 'flex', flexDirection: 'column' }}
    >
      <div className="rbar">
        <span className="title">{meta.title}</span>
        <button type="button" onClick={() => actions.toggleToc()}>
          {uiText('contents', lang)}
        </button>
        <span>{uiText('stages', lang)}</span>
        <select
          aria-label={uiText('stages', lang)}
          value={state.stage}
          onChange={(e) => actions.selectStage(e.target.value as StageId)}
        >
          {STAGES.map((s) => (
            <option key={s.id} value={s.id}>
              {stageOption(s, lang)}
            </option>
          ))}
        </select>
        <div className="grp">
          <button type="button" className={on(state.twoPage)} onClick={() => actions.setTwoPage(true)}>
            {uiText('spread', lang)}
          </button>
          <button type="button" className={on(!state.twoPage)} onClick={() => actions.setTwoPage(false)}>
            {uiText('singlePage', lang)}
          </button>
        </div>
        <div className="grp">
          {THEMES.map(([value, key]) => (
            <button key={value} type="button" className={on(theme === value)} onClick={() => actions.setReaderTheme(value)}>
              {uiText(key, lang)}
            </button>
          ))}
        </div>
        <button type="button" className="right" onClick={() => actions.setReader(false)}>
          {uiText('close', lang)}
        </button>
      </div>
      {state.toc && (
        <div className="toc">
          <div className="muted">{uiText('pages', lang)}</div>
          {pages.map((page, index) => (
            <button key={page.page} type="button" onClick={() => actions.goToPage(index)}>
              {tocEntry(page)}
            </button>
          ))}
        </div>
      )}
      <div ref={area} className={theme === 'white' ? 'rstage' : `rstage ${theme}`} style={{ flex: 1, minHeight: 0 }}>
        <SpreadView {...spreadViewProps(state, stage.view, readerMaxHeight(height))} />
      </div>
      <div className="rfoot">
        <button type="button" onClick={() => actions.stepSpread(-1)}>
          ◀
        </button>
        <span className="label">{footerLabel(pages, state.spread, state.twoPage, meta.direction, lang)}</span>
        <button type="button" onClick={() => actions.stepSpread(1)}>
          ▶
        </button>
        <span className="label">{firstReadPageOf(state)?.note ?? ''}</span>
      </div>
    </div>
  );
}
