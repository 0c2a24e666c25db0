// The persona menu: one radio item per guide over a full-window overlay.
import { useLayoutEffect, useRef } from 'react';
import { GUIDE_TEXTS } from '../../../guide';
import { useKitText } from '../kit';
import { GuideAvatar } from './GuideAvatar';
import { usePersonas } from './personas';

export interface GuideMenuProps {
  readonly current: string;
  readonly top: number;
  readonly left: number;
  readonly onClose: () => void;
  readonly onPick: (id: string) => void;
}

export function GuideMenu({ current, top, left, onClose, onPick }: GuideMenuProps) {
  const t = useKitText(GUIDE_TEXTS);
  const { choices, personaOf } = usePersonas();
  const currentItem = useRef<HTMLButtonElement | null>(null);
  useLayoutEffect(() => currentItem.current?.focus(), []);
  return (
    <div className="qv-guide-menu-overlay" data-testid="guide-menu-overlay" onClick={onClose}>
      <div
        className="qv-guide-menu"
        role="menu"
        data-testid="guide-menu"
        style={{ top, left, maxHeight: `calc(100vh - ${top + 8}px)` }}
        onClick={(e) => e.stopPropagation()}
      >
        <div className="qv-guide-menu-note">{t('menuNote')}</div>
        {choices.map((id) => {
          const persona = personaOf(id);
          if (!persona) return null;
          const on = id === current;
          return (
            <button
              key={id}
              ref={on ? currentItem : undefined}
              type="button"
              role="menuitemradio"
              aria-checked={on}
              className={on ? 'qv-guide-menu-item on' : 'qv-guide-menu-item'}
              data-testid="guide-menu-option"
              data-id={id}
              onClick={() => {
                onClose();
                onPick(id);
              }}
            >
              <GuideAvatar persona={persona} size={56} />
              <span className="qv-guide-menu-text">
                <strong>{persona.name}</strong>
                <span className="qv-guide-intro">{persona.intro}</span>
                <span className="qv-guide-sample">{t('sample', { text: persona.sample })}</span>
              </span>
              {on && <span className="qv-guide-menu-check">✓</span>}
            </button>
          );
        })}
      </div>
    </div>
  );
}
