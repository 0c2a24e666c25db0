// The two document stages: the source story, and what each page is for.
import { cameraLabel, type Language, type Page, type Story } from '../../../model';
import { STAGES, uiFormat, uiText } from '../../../text';
import { storyOf } from '../../../works';
import { InlineText } from '../InlineText';
import type { PaneProps } from '../props';

export interface DocumentStageProps extends PaneProps {
  /** The shown work's story; looked up among the compiled works unless given. */
  readonly story?: Story | null;
}

/** The first stage that draws the pages, where a page asked for from the plan is shown. */
export const PAGE_STAGE = STAGES.find((stage) => stage.view !== 'doc')!.id;

/** Paragraphs of a text, one per blank line. */
export function paragraphs(text: string): string[] {
  return text.split('\n\n');
}

/** The pull of a page: its last panel's camera, weight and the page's bleed count. */
export function pullText(page: Page, lang: Language): string {
  const last = page.panels[page.panels.length - 1];
  if (!last) return '';
  const weight = last.weight !== null ? `（weight ${last.weight}）` : '';
  const bleed = page.metrics.bleed > 0 ? uiFormat('bleedCount', { count: page.metrics.bleed }, lang) : '';
  return cameraLabel(last.camera, lang) + weight + bleed;
}

export function DocumentStage({ state, actions, story }: DocumentStageProps) {
  const shown = story === undefined ? storyOf(state.nemu.id) : story;
  return (
    <div className="doc">
      {state.stage === 'story' ? (
        <StoryDoc story={shown} title={state.nemu.meta.title} lang={state.lang} />
      ) : (
        <BeatsDoc state={state} actions={actions} />
      )}
    </div>
  );
}

function Bold({ text, className }: { readonly text: string; readonly className?: string }) {
  return (
    <p className={className}>
      <InlineText text={text} />
    </p>
  );
}

function StoryDoc({ story, title, lang }: { story: Story | null; title: string; lang: Language }) {
  if (!story) return <p className="hint">{uiFormat('noStoryFor', { title }, lang)}</p>;
  return (
    <>
      <h4>{uiText('aim', lang)}</h4>
      <div className="card" style={{ borderColor: 'var(--accent)' }}>
        {paragraphs(story.aim).map((p, i) => (
          <Bold key={i} text={p} />
        ))}
      </div>
      <h4>{uiText('story', lang)}</h4>
      {story.body.map((p, i) => (
        <Bold key={i} text={p} />
      ))}
      <h4>{uiText('cast', lang)}</h4>
      {story.chars.map((c) => (
        <div key={c.id} className="card">
          <div className="kv">
            <span className="k">{`${c.name}（${c.age}）`}</span>
            <span>{c.note}</span>
          </div>
        </div>
      ))}
      <h4>{uiText('groundRules', lang)}</h4>
      <Bold className="hint" text={uiText('groundRulesHint', lang)} />
      {story.rules.map((rule, i) => (
        <div key={i} className="card" style={{ padding: '5px 11px' }}>
          <InlineText text={rule} />
        </div>
      ))}
      <Bold className="hint" text={uiText('storyOptional', lang)} />
    </>
  );
}

function BeatsDoc({ state, actions }: PaneProps) {
  const { lang } = state;
  return (
    <>
      <h4>{uiText('pageRoles', lang)}</h4>
      <Bold className="hint" text={uiText('pageRolesHint', lang)} />
      {state.nemu.pages.map((page, index) => (
        <div key={page.page} className="card">
          <div className="kv">
            <span className="k">P.{page.page}</span>
            <span>{page.note}</span>
          </div>
          <div className="kv">
            <span className="k">{uiText('pullOfPage', lang)}</span>
            <span>{pullText(page, lang)}</span>
          </div>
          <button
            type="button"
            className="btn"
            onClick={(e) => {
              // The pane is scrolled down to this card; its top is where the page is drawn.
              e.currentTarget.closest('.pane-body')?.scrollTo({ top: 0 });
              actions.goToPage(index);
              actions.selectStage(PAGE_STAGE);
            }}
          >
            {uiText('seeThisPage', lang)}
          </button>
        </div>
      ))}
      <Bold className="hint" text={uiText('rtlPairing', lang)} />
    </>
  );
}
