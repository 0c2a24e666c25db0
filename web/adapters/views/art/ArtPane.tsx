// The rough or final art of the page on view: per panel the image, the last
// failure, the ask button and the exact prompt that would be sent.
import { useEffect, useState } from 'react';
import { InlineText } from '../InlineText';
import type { PaneProps } from '../props';
import { ArtCard } from './ArtCard';
import { artPaneModel, togglePrompt } from '../../../views';

export interface ArtPaneProps extends PaneProps {
  readonly rough: boolean;
}

export function ArtPane({ state, actions, rough }: ArtPaneProps) {
  const [openPrompt, setOpenPrompt] = useState<string | null>(null);
  // Opening the pane checks again on an agent that did not answer in time.
  useEffect(() => {
    void actions.checkArt();
  }, [actions, rough]);
  const model = artPaneModel(state, rough);
  if (!model) return null;
  const { lang } = state;
  return (
    <>
      <h4>{model.heading}</h4>
      <p className="hint">
        <InlineText text={model.hint} />
      </p>
      {model.notice !== null && (
        <div className="card" style={{ borderColor: 'var(--gold)' }}>
          <span className="small">
            <InlineText text={model.notice} />
          </span>
        </div>
      )}
      {model.busy !== null && (
        <div className="card" style={{ borderColor: 'var(--accent)' }}>
          <InlineText text={model.busy} />
        </div>
      )}
      {model.rows.map((row) => {
        const open = openPrompt === row.label;
        return (
          <ArtCard
            key={row.label}
            row={row}
            lang={lang}
            askDisabled={model.askDisabled}
            // Built at every draw, so it follows the work, the language and the stage.
            prompt={open ? actions.promptFor(row.label, rough) : null}
            open={open}
            onAsk={() => void actions.requestArt(row.label, rough)}
            onTogglePrompt={() => setOpenPrompt((current) => togglePrompt(current, row.label))}
          />
        );
      })}
    </>
  );
}
