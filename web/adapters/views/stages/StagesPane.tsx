// The right column: the stage tabs, then what the current stage shows.
import { useState } from 'react';
import { spreadLabel } from '../../../layout';
import type { Story } from '../../../model';
import { firstReadPageOf } from '../../../studio';
import { inLang, OPENING_STAGE, stageOf, uiFormat, uiText } from '../../../text';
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
  const [draft, setDraft] = useState<LetterDraft | null>(null);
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
          <SpreadView
            {...spreadViewProps(state, view, SPREAD_MAX_HEIGHT, view === 'letter' ? pagesWithDraft(nemu, draft) : undefined)}
            report={state.report}
            art={state.art}
            artUrls={state.artUrls}
            artWorkId={nemu.id}
            artRough={state.stage === 'rough'}
            letter={state.letter}
            onPickPanel={(id) => actions.selectPanel(id)}
            onPickLetter={(ref) => actions.selectLetter(ref)}
            onMoveLetter={
              state.stage === 'letter' ? (ref, at) => void actions.changeLetter(ref, { kind: 'place', at }) : undefined
            }
          />
        )}
        {view === 'check' && page && <CheckSection state={state} actions={actions} page={page} />}
        {view === 'tree' && page && <PanelList state={state} actions={actions} page={page} />}
        {view === 'letter' && <LetteringPane state={state} actions={actions} onDraft={setDraft} />}
        {view === 'art' && <ArtPane state={state} actions={actions} rough={state.stage === 'rough'} />}
        <SelectedPanelCard state={state} />
        <RecordList events={state.events} lang={lang} />
      </div>
    </section>
  );
}
