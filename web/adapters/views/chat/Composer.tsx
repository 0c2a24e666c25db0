// The composer: the panel being talked about with its reason chips, the
// draft, and the send bar. It holds no state; the pane owns the draft.
import type { Language, Panel } from '../../../model';
import { uiText } from '../../../text';
import { composerSends, panelTag, REASON_KEYS } from './chatModel';

export interface ComposerProps {
  readonly lang: Language;
  /** The selected panel, or null when none is. */
  readonly panel: Panel | null;
  readonly draft: string;
  readonly onDraft: (text: string) => void;
  readonly onSend: (text: string) => void;
  readonly onDetach: () => void;
}

export function Composer({ lang, panel, draft, onDraft, onSend, onDetach }: ComposerProps) {
  return (
    <form
      className="composer"
      onSubmit={(e) => {
        e.preventDefault();
        onSend(draft);
      }}
    >
      <div className="ctx">
        {panel ? (
          <>
            <span className="tag">
              {panelTag(panel, lang)}
              <button type="button" aria-label={uiText('detach', lang)} onClick={onDetach}>
                ✕
              </button>
            </span>
            {REASON_KEYS.map((key) => (
              <button key={key} type="button" className="pill" onClick={() => onSend(uiText(key, lang))}>
                {uiText(key, lang)}
              </button>
            ))}
          </>
        ) : (
          <span className="muted">{uiText('pickPanelHint', lang)}</span>
        )}
      </div>
      <textarea
        rows={2}
        value={draft}
        placeholder={`${uiText('composerHint', lang)}\n${uiText('composerExample', lang)}`}
        onChange={(e) => onDraft(e.target.value)}
        onKeyDown={(e) => {
          if (!composerSends(e.nativeEvent)) return;
          e.preventDefault();
          onSend(draft);
        }}
      />
      <div className="composer-bar">
        <span>{uiText('attachSheet', lang)}</span>
        <span className="spacer" />
        <button type="submit">{uiText('send', lang)}</button>
      </div>
    </form>
  );
}
