// The guide's panel: the chosen guide with its menu, the conversation with
// starter chips while it is empty, and the question box.
import { useRef, useState, type ReactNode } from 'react';
import { ArrowUp, RotateCcw, X } from 'lucide-react';
import { GUIDE_TEXTS, type GuideChat, type GuideMessage, type InAppLinks, type Persona } from '../../../guide';
import { EscapeListener, useKitText, useStickToBottom, useStoreState, type KitT } from '../kit';
import { GuideAvatar } from './GuideAvatar';
import { GuideMenu } from './GuideMenu';
import { Markdown } from './Markdown';
import { isBlank, menuPlacement, submitsOnKey, type MenuPosition } from './placement';

export interface GuidePanelProps {
  readonly controller: GuideChat;
  readonly persona: Persona;
  /** The chosen persona's id. */
  readonly current: string;
  readonly onPickGuide: (id: string) => void;
  readonly links?: InAppLinks | null;
  readonly starters: readonly string[];
  readonly top?: ReactNode;
  readonly bottom?: ReactNode;
}

/** The panel's stacking level: over the reader, under its own persona menu. */
const GUIDE_LEVEL = 95;

// Hooks run even while closed, so the draft and the menu survive a close.
export function GuidePanel({ controller, persona, current, onPickGuide, links = null, starters, top, bottom }: GuidePanelProps) {
  const { open, messages } = useStoreState(controller.state);
  const t = useKitText(GUIDE_TEXTS);
  const [draft, setDraft] = useState('');
  const [menu, setMenu] = useState<MenuPosition | null>(null);
  if (!open) return null;

  const submit = () => {
    if (isBlank(draft)) return;
    setDraft('');
    controller.send(draft);
  };
  return (
    <section className="qv-guide-chat" aria-label={t('launch')} data-testid="guide-chat">
      <EscapeListener level={GUIDE_LEVEL} onEscape={() => (menu ? setMenu(null) : controller.close())} />
      <GuideChatHead
        t={t}
        persona={persona}
        menuOpen={menu !== null}
        onSwitch={(anchor) => setMenu(menu ? null : menuPlacement(anchor, window.innerWidth))}
        onReset={controller.reset}
        onClose={controller.close}
      />
      <GuideChatBody messages={messages} links={links} starters={starters} onSend={controller.send} top={top} bottom={bottom} />
      <form
        className="qv-guide-chat-input"
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <textarea
          rows={2}
          value={draft}
          placeholder={t('placeholder')}
          aria-label={t('input')}
          data-testid="guide-input"
          onChange={(e) => setDraft(e.target.value)}
          onKeyDown={(e) => {
            if (!submitsOnKey(e.nativeEvent)) return;
            e.preventDefault();
            submit();
          }}
        />
        <button type="submit" className="qv-round" aria-label={t('send')} data-testid="guide-send" disabled={isBlank(draft)}>
          <ArrowUp size={16} aria-hidden />
        </button>
      </form>
      {menu && <GuideMenu current={current} top={menu.top} left={menu.left} onClose={() => setMenu(null)} onPick={onPickGuide} />}
    </section>
  );
}

interface GuideChatHeadProps {
  readonly t: KitT;
  readonly persona: Persona;
  readonly menuOpen: boolean;
  readonly onSwitch: (anchor: DOMRect) => void;
  readonly onReset: () => void;
  readonly onClose: () => void;
}

export function GuideChatHead({ t, persona, menuOpen, onSwitch, onReset, onClose }: GuideChatHeadProps) {
  const switcher = useRef<HTMLButtonElement | null>(null);
  return (
    <div className="qv-guide-chat-head">
      <button
        ref={switcher}
        type="button"
        className={menuOpen ? 'qv-guide-switcher open' : 'qv-guide-switcher'}
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        title={t('switchHint')}
        data-testid="guide-switcher"
        onClick={() => switcher.current && onSwitch(switcher.current.getBoundingClientRect())}
      >
        <GuideAvatar persona={persona} size={84} />
        <strong data-testid="guide-chat-name">{persona.name}</strong>
        <span className="qv-guide-switcher-intro">{persona.intro}</span>
        <span className="qv-guide-switcher-line">
          {t('switchRole')} · <u>{t('switchAction')}</u> {menuOpen ? '▴' : '▾'}
        </span>
      </button>
      <button type="button" className="qv-icon-btn" title={t('reset')} aria-label={t('reset')} data-testid="guide-chat-reset" onClick={onReset}>
        <RotateCcw size={15} aria-hidden />
      </button>
      <button type="button" className="qv-icon-btn" title={t('closeHint')} aria-label={t('close')} data-testid="guide-chat-close" onClick={onClose}>
        <X size={15} aria-hidden />
      </button>
    </div>
  );
}

interface GuideChatBodyProps {
  readonly messages: readonly GuideMessage[];
  readonly links: InAppLinks | null;
  readonly starters: readonly string[];
  readonly onSend: (text: string) => void;
  readonly top?: ReactNode;
  readonly bottom?: ReactNode;
}

// Its own view so that every opening starts again at the latest message.
function GuideChatBody({ messages, links, starters, onSend, top, bottom }: GuideChatBodyProps) {
  const { ref, onScroll } = useStickToBottom<HTMLDivElement>(messages.length);
  return (
    <div className="qv-guide-chat-body" ref={ref} onScroll={onScroll}>
      {top}
      {messages.length === 0 && <GuideStarters starters={starters} onSend={onSend} />}
      {messages.map((m) => (
        <GuideMessageView key={m.id} message={m} links={links} />
      ))}
      {bottom}
    </div>
  );
}

export function GuideStarters({ starters, onSend }: { readonly starters: readonly string[]; readonly onSend: (text: string) => void }) {
  return (
    <div className="qv-guide-starters" data-testid="guide-starters">
      {starters.map((text) => (
        <button key={text} type="button" className="qv-chip" data-testid="guide-starter" onClick={() => onSend(text)}>
          {text}
        </button>
      ))}
    </div>
  );
}

// The author's words stay plain text; only the guide's replies are Markdown.
export function GuideMessageView({ message, links }: { readonly message: GuideMessage; readonly links: InAppLinks | null }) {
  const user = message.role === 'user';
  return (
    <div className={user ? 'qv-msg qv-user' : 'qv-msg qv-assistant'} data-testid="guide-message" data-role={message.role}>
      {user ? message.text : <Markdown text={message.text} links={links} />}
    </div>
  );
}
