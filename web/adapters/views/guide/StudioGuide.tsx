// The guide as the studio's layout places it: the launcher for the work header
// and the panel wired to the chosen persona, the stage's starters, the framing
// notes and the hand-off to the studio chat.
import { useMemo } from 'react';
import { handoffLinks, startersOf, type GuideChat } from '../../../guide';
import { uiText } from '../../../text';
import { InlineText } from '../InlineText';
import { useLocale, useStoreState } from '../kit';
import { GuidePanel } from './GuidePanel';
import { GuideToggle } from './GuideToggle';
import { usePersonas } from './personas';

export function StudioGuideToggle({ guideChat }: { readonly guideChat: GuideChat }) {
  const { open, guide } = useStoreState(guideChat.state);
  const persona = usePersonas().personaOf(guide);
  return persona && <GuideToggle persona={persona} open={open} onToggle={guideChat.toggle} />;
}

export interface StudioGuidePanelProps {
  readonly guideChat: GuideChat;
  /** The studio's current stage id. */
  readonly stage: string;
  /** The studio chat's `say`: a handed-off question arrives as the author's message. */
  readonly say: (text: string) => unknown;
}

export function StudioGuidePanel({ guideChat, stage, say }: StudioGuidePanelProps) {
  const { guide, messages } = useStoreState(guideChat.state);
  const lang = useLocale();
  const persona = usePersonas().personaOf(guide);
  const links = useMemo(() => handoffLinks(guideChat, say), [guideChat, say]);
  if (!persona) return null;
  return (
    <GuidePanel
      controller={guideChat}
      persona={persona}
      current={guide}
      onPickGuide={guideChat.pick}
      links={links}
      starters={startersOf(stage, lang)}
      top={messages.length === 0 && <GuideNote text={uiText('guideAnswers', lang)} />}
      bottom={<GuideNote text={uiText('guideCanned', lang)} />}
    />
  );
}

function GuideNote({ text }: { readonly text: string }) {
  return (
    <p className="guide-chat-note">
      <InlineText text={text} />
    </p>
  );
}
