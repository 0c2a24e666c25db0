import type { Persona } from '../../../guide';

export interface GuideAvatarProps {
  readonly persona: Pick<Persona, 'glyph' | 'color'>;
  readonly size?: number;
}

export function GuideAvatar({ persona, size = 22 }: GuideAvatarProps) {
  return (
    <span
      className="qv-guide-avatar"
      aria-hidden
      style={{ width: size, height: size, fontSize: Math.round(size * 0.5), background: persona.color }}
    >
      {persona.glyph}
    </span>
  );
}
