// The lettering of the page read first: the list, and the selected letter's editor.
import { useEffect, useRef, useState } from 'react';
import { findLetter, sameLetter, type LetterEdit, type LetterRef } from '../../../lettering';
import type { Balloon, Language } from '../../../model';
import { firstReadPageOf } from '../../../studio';
import { uiFormat, uiText } from '../../../text';
import { InlineText } from '../InlineText';
import { oneLine, pageLetters, tailChips, typeChips, type Chip, type LetterDraft } from '../../../views';
import type { PaneProps } from '../props';

export interface LetteringPaneProps extends PaneProps {
  /** Told of every keystroke's text, so the page can fit the box as it is typed; null when nothing is pending. */
  readonly onDraft?: (draft: LetterDraft | null) => void;
}

export function LetteringPane({ state, actions, onDraft }: LetteringPaneProps) {
  const page = firstReadPageOf(state);
  if (!page) return null;
  const { lang } = state;
  const letters = pageLetters(page);
  const selected = state.letter;
  const letter = selected ? findLetter(state.nemu, selected) : null;
  return (
    <>
      <h4>{uiFormat('letterCount', { page: page.page, count: letters.length }, lang)}</h4>
      <p className="hint">
        <InlineText text={uiText('letterDragHint', lang)} />
      </p>
      {letters.length === 0 && <p className="hint">{uiText('noLetters', lang)}</p>}
      {letters.map(({ ref, text, sfx }) => (
        <button
          key={`${ref.label}:${ref.kind}:${ref.index}`}
          type="button"
          className={sameLetter(ref, selected) ? 'flagrow on' : 'flagrow'}
          onClick={() => actions.selectLetter(ref)}
        >
          <b>{ref.label}</b> {sfx ? uiText('sfxTag', lang) : ''}
          {oneLine(text)}
        </button>
      ))}
      {selected && letter ? (
        <LetterEditor
          key={`${selected.pageNo}:${selected.label}:${selected.kind}:${selected.index}`}
          letterRef={selected}
          stored={letter.text}
          balloon={selected.kind === 'balloon' ? (letter as Balloon) : null}
          lang={lang}
          onEdit={(edit) => void actions.changeLetter(selected, edit)}
          onLeave={(text) => void actions.commitDraft({ ref: selected, text })}
          onDraft={(draft) => {
            actions.holdDraft(draft);
            onDraft?.(draft);
          }}
        />
      ) : (
        <p className="hint">{uiText('tapLetterToEdit', lang)}</p>
      )}
    </>
  );
}

interface LetterEditorProps {
  readonly letterRef: LetterRef;
  readonly stored: string;
  readonly balloon: Balloon | null;
  readonly lang: Language;
  readonly onEdit: (edit: LetterEdit) => void;
  readonly onLeave: (text: string) => void;
  readonly onDraft?: (draft: LetterDraft | null) => void;
}

// Keyed by the reference, so another letter starts a fresh editor. A new stored
// text restarts the draft in place: remounting would detach the chip or the
// next control that the press or Tab leaving the field is moving to.
function LetterEditor({ letterRef, stored, balloon, lang, onEdit, onLeave, onDraft }: LetterEditorProps) {
  const [draft, setDraft] = useState(stored);
  const [shown, setShown] = useState(stored);
  if (shown !== stored) {
    setShown(stored);
    setDraft(stored);
  }
  const tell = useRef(onDraft);
  tell.current = onDraft;
  // The page shows the typed text until the record holds it (a new stored text
  // restarts the draft) or the editor goes away.
  useEffect(() => {
    tell.current?.(draft === stored ? null : { ref: letterRef, text: draft });
  }, [draft, stored, letterRef]);
  useEffect(() => () => tell.current?.(null), []);
  const kind = uiText(letterRef.kind === 'balloon' ? 'balloon' : 'sfxWord', lang);
  return (
    <>
      <h4>{uiFormat('balloonOf', { panel: letterRef.label, kind, index: letterRef.index + 1 }, lang)}</h4>
      <div className="card sel">
        <label className="field">
          <span className="k">{uiText('speech', lang)}</span>
          <textarea
            rows={3}
            value={draft}
            onChange={(e) => setDraft(e.target.value)}
            // The studio records only a text that the record neither has nor is about to have.
            onBlur={() => onLeave(draft)}
          />
        </label>
        <p className="hint">
          <InlineText text={uiText('lineBreaksAreYours', lang)} />
        </p>
        {balloon && Object.hasOwn(balloon, 'type') && <ShapeFields balloon={balloon} lang={lang} onEdit={onEdit} />}
      </div>
    </>
  );
}

export interface ShapeFieldsProps {
  readonly balloon: Balloon;
  readonly lang: Language;
  readonly onEdit: (edit: LetterEdit) => void;
}

/** The type and tail chips of a balloon; drawn without local state. */
export function ShapeFields({ balloon, lang, onEdit }: ShapeFieldsProps) {
  return (
    <>
      <ChipField label={uiText('balloonType', lang)} chips={typeChips(balloon.type, lang)} onEdit={onEdit} />
      <ChipField
        label={uiText('balloonTail', lang)}
        chips={tailChips(balloon.tail, uiText('noTail', lang), lang)}
        onEdit={onEdit}
      />
      <p className="hint">
        <InlineText text={uiText('shapeCarriesStrength', lang)} />
      </p>
    </>
  );
}

function ChipField({ label, chips, onEdit }: { label: string; chips: readonly Chip[]; onEdit: (edit: LetterEdit) => void }) {
  return (
    <div className="field">
      <span className="k">{label}</span>
      <div className="chips">
        {chips.map((chip) => (
          <button key={chip.label} type="button" className={chip.on ? 'pill go' : 'pill'} onClick={() => onEdit(chip.edit)}>
            {chip.label}
          </button>
        ))}
      </div>
    </div>
  );
}
