import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { factory } from '../../../events';
import { createGuideChat } from '../../../guide';
import { createStore } from '../../../kit';
import type { Language } from '../../../model';
import { LocaleProvider } from '../kit';
import { PersonaProvider } from './personas';
import { StudioGuidePanel, StudioGuideToggle } from './StudioGuide';

function setup(lang: Language) {
  const guideChat = createGuideChat({ createStore, factory: factory(), lang: () => lang });
  const html = () =>
    renderToStaticMarkup(
      <LocaleProvider locale={lang}>
        <PersonaProvider>
          <StudioGuideToggle guideChat={guideChat} />
          <StudioGuidePanel guideChat={guideChat} stage="press" say={() => {}} />
        </PersonaProvider>
      </LocaleProvider>,
    );
  return { guideChat, html };
}

describe('the studio guide', () => {
  it('frames an empty talk in English with the stage starters and both notes', () => {
    const { guideChat, html } = setup('en');
    guideChat.pick('tateito');
    guideChat.toggle();
    const out = html();
    expect(out).toContain('<strong data-testid="guide-launch-name">タテイト</strong>');
    expect(out).toContain('<span class="qv-guide-switcher-intro">Precise. Reads every number out.</span>');
    expect(out).toContain('<p class="guide-chat-note">Answers about using the app. <strong>The work itself goes to the chat on the left.</strong></p>');
    expect(out).toContain('>Which sides get the bleed?</button>');
    expect(out).toContain('The guide answers with <strong>fixed replies</strong> for now');
  });

  it('drops the opening note once the talk has begun, keeping the closing one', () => {
    const { guideChat, html } = setup('ja');
    guideChat.toggle();
    guideChat.send('塗り足し');
    const out = html();
    expect(out).not.toContain('使い方やちょっとしたことに答えます');
    expect(out).toContain('いまの案内役は<strong>決まった文だけ</strong>を返します');
    expect(out).toContain('<strong>4辺すべてに付きます</strong>');
  });
});
