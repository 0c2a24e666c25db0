// The chat column: the messages, and the composer that talks about the work
// or about the selected panel.
import { useLayoutEffect, useRef, useState } from 'react';
import { panelById } from '../../../model';
import type { PaneProps } from '../props';
import { ChatMessage } from './ChatMessage';
import { Composer } from './Composer';

export function StudioChatPane({ state, actions }: PaneProps) {
  const [draft, setDraft] = useState('');
  const list = useRef<HTMLDivElement>(null);
  const count = state.messages.length;

  useLayoutEffect(() => {
    const el = list.current;
    if (el) el.scrollTop = el.scrollHeight;
  }, [count]);

  // The draft goes first, so a slow `say` never leaves the text in the box.
  const send = (text: string) => {
    setDraft('');
    void actions.say(text);
  };

  return (
    <section className="pane chat">
      <div className="messages" ref={list}>
        {state.messages.map((m) => (
          <ChatMessage key={m.id} message={m} state={state} actions={actions} />
        ))}
      </div>
      <Composer
        lang={state.lang}
        panel={state.panel !== null ? panelById(state.nemu, state.panel) : null}
        draft={draft}
        onDraft={setDraft}
        onSend={send}
        onDetach={() => actions.selectPanel(null)}
      />
    </section>
  );
}
