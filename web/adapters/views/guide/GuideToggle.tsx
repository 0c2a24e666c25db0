// The guide's launcher in the work header: the chosen guide's face and name.
import { MessageCircle } from 'lucide-react';
import { GUIDE_TEXTS, type Persona } from '../../../guide';
import { useKitText } from '../kit';
import { GuideAvatar } from './GuideAvatar';

export interface GuideToggleProps {
  readonly persona: Persona;
  readonly open: boolean;
  readonly onToggle: () => void;
}

export function GuideToggle({ persona, open, onToggle }: GuideToggleProps) {
  const t = useKitText(GUIDE_TEXTS);
  return (
    <button
      type="button"
      className={open ? 'qv-guide-launch open' : 'qv-guide-launch'}
      title={t('launchTitle', { name: persona.name })}
      aria-label={t('launch')}
      aria-expanded={open}
      data-testid="guide-launch"
      onClick={onToggle}
    >
      <span className="qv-guide-launch-face">
        <GuideAvatar persona={persona} size={44} />
        <span className="qv-guide-launch-mark" aria-hidden>
          <MessageCircle size={12} />
        </span>
      </span>
      <span className="qv-guide-launch-text">
        <span className="qv-guide-launch-label">{t('role')}</span>
        <strong data-testid="guide-launch-name">{persona.name}</strong>
      </span>
    </button>
  );
}
