// One panel's card in the art pane. Holds no state: the pane knows which
// prompt is open.
import type { Language } from '../../../model';
import { uiText } from '../../../text';
import { InlineText } from '../InlineText';
import type { ArtRow } from '../../../views';

export interface ArtCardProps {
  readonly row: ArtRow;
  readonly lang: Language;
  readonly askDisabled: boolean;
  readonly open: boolean;
  /** The prompt text while it is open. */
  readonly prompt: string | null;
  readonly onAsk: () => void;
  readonly onTogglePrompt: () => void;
}

export function ArtCard({ row, lang, askDisabled, open, prompt, onAsk, onTogglePrompt }: ArtCardProps) {
  return (
    <div className="card">
      <div className="kv">
        <span className="k">{row.label}</span>
        <span>{row.camera}</span>
      </div>
      {row.image !== null && <img className="artshot" src={row.image} alt={row.label} />}
      {row.failure !== null && (
        <p className="hint">
          <InlineText text={row.failure} />
        </p>
      )}
      <div className="acts">
        <button type="button" className="pill go" disabled={askDisabled} onClick={onAsk}>
          {row.askText}
        </button>
        <button type="button" className="pill" onClick={onTogglePrompt}>
          {uiText(open ? 'hidePrompt' : 'showPrompt', lang)}
        </button>
      </div>
      {open && (
        <>
          <p className="hint">
            <InlineText text={uiText('promptIsSent', lang)} />
          </p>
          {prompt !== null && <pre className="prompt">{prompt}</pre>}
        </>
      )}
    </div>
  );
}
