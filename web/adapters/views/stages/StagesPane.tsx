// The right column: the stage tabs, then what the current stage shows.
import { useCallback, useEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import { createStore, type KitStore } from '../../../kit';
import { spreadLabel } from '../../../layout';
import type { LetterRef } from '../../../lettering';
import type { Story } from '../../../model';
import { firstReadPageOf } from '../../../studio';
import { inLang, OPENING_STAGE, stageOf, uiFormat, uiText, type ViewKind } from '../../../text';
import { storyOf } from '../../../works';
import { InlineText } from '../InlineText';
import { SpreadView, spreadViewProps } from '../page';
import { PressPane } from '../press';
import { ArtPane } from '../art';
import { CheckSection } from './CheckSection';
import { DocumentStage } from './DocumentStage';
import { RecordList } from './EventRow';
import { LetteringPane } from './LetteringPane';
import { pagesWithDraft, type LetterDraft } from '../../../views';
import { PanelList } from './PanelList';
import type { PaneProps } from '../props';
import { SelectedPanelCard } from './SelectedPanel';
import { TabStrip } from './TabStrip';

export const SPREAD_MAX_HEIGHT = 360;

export interface StagesPaneProps extends PaneProps {
  /** The shown work's story; looked up among the compiled works unless given. */
  readonly story?: Story | null;
}

export function StagesPane({ state, actions, story }: StagesPaneProps) {
  const stage = stageOf(state.stage) ?? stageOf(OPENING_STAGE)!;
  const view = stage.view;
  const { lang, nemu } = state;
  const shownStory = story === undefined ? storyOf(nemu.id) : story;
  const page = firstReadPageOf(state);
  const label = spreadLabel(nemu.pages, state.spread, state.twoPage, nemu.meta.direction);
  // The letter being typed reaches the spread alone: a key redraws the page, not the pane.
  const [drafts] = useState(() => createStore<LetterDraft | null>(null));
  return (
    <section className="pane stages">
      <TabStrip state={state} actions={actions} />
      <div className="pane-body">
        <p className="pane-note">
          <InlineText text={inLang(stage.note, lang)} />
        </p>
        <div className="preview-row">
          <span className="muted">
            {view === 'doc' ? (shownStory?.format ?? '') : uiFormat('sheetOfWork', { label }, lang)}
          </span>
          <button type="button" onClick={() => actions.setReader(true)}>
            {'📖 '}
            {uiText('readFullscreen', lang)}
          </button>
        </div>
        {view === 'doc' ? (
          <DocumentStage state={state} actions={actions} story={shownStory} />
        ) : view === 'press' ? (
          <PressPane state={state} actions={actions} />
        ) : (
          <StageSpread state={state} actions={actions} view={view} drafts={drafts} />
        )}
        {view === 'check' && page && <CheckSection state={state} actions={actions} page={page} />}
        {view === 'tree' && page && <PanelList state={state} actions={actions} page={page} />}
        {view === 'letter' && <LetteringPane state={state} actions={actions} onDraft={drafts.set} />}
        {view === 'art' && <ArtPane state={state} actions={actions} rough={state.stage === 'rough'} />}
        <SelectedPanelCard state={state} />
        <RecordList events={state.events} lang={lang} />
      </div>
    </section>
  );
}

interface StageSpreadProps extends PaneProps {
  readonly view: ViewKind;
  readonly drafts: KitStore<LetterDraft | null>;
}

// The page follows the letter being typed once a frame, not once a key: a
// window that hands the page one key at a time made every key wait for the
// page's redraw. Drawn in the frame's own callback, before it paints.
function useDraftEachFrame(drafts: KitStore<LetterDraft | null>): LetterDraft | null {
  const [draft, setDraft] = useState(drafts.getState);
  useEffect(() => {
    let frame = 0;
    const follow = () => {
      if (frame === 0) {
        frame = requestAnimationFrame(() => {
          frame = 0;
          flushSync(() => setDraft(drafts.getState()));
        });
      }
    };
    const stop = drafts.subscribe(follow);
    follow();
    return () => {
      stop();
      cancelAnimationFrame(frame);
    };
  }, [drafts]);
  return draft;
}

// Its handlers keep their identity from key to key, so only the page whose
// letter is typed is drawn again.
function StageSpread({ state, actions, view, drafts }: StageSpreadProps) {
  const draft = useDraftEachFrame(drafts);
  const onPickPanel = useCallback((id: string) => actions.selectPanel(id), [actions]);
  const onPickLetter = useCallback((ref: LetterRef) => actions.selectLetter(ref), [actions]);
  const onMoveLetter = useCallback(
    (ref: LetterRef, at: [number, number]) => void actions.changeLetter(ref, { kind: 'place', at }),
    [actions],
  );
  return (
    <SpreadView
      {...spreadViewProps(state, view, SPREAD_MAX_HEIGHT, view === 'letter' ? pagesWithDraft(state.nemu, draft) : undefined)}
      report={state.report}
      art={state.art}
      artUrls={state.artUrls}
      artWorkId={state.nemu.id}
      artRough={state.stage === 'rough'}
      letter={state.letter}
      onPickPanel={onPickPanel}
      onPickLetter={onPickLetter}
      onMoveLetter={state.stage === 'letter' ? onMoveLetter : undefined}
    />
  );
}
