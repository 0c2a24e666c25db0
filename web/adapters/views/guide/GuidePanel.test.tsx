import { renderToStaticMarkup } from 'react-dom/server';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { factory } from '../../../events';
import { createGuideChat, handoffLinks, personaOf, slugOf, startersOf, type GuideChat } from '../../../guide';
import { createStore } from '../../../kit';
import type { Language } from '../../../model';
import { LocaleProvider } from '../kit';
import { GuideAvatar } from './GuideAvatar';
import { GuideMenu } from './GuideMenu';
import { GuidePanel } from './GuidePanel';
import { GuideToggle } from './GuideToggle';
import { PersonaProvider } from './personas';
import { menuPlacement, submitsOnKey } from './placement';

function chat(lang: Language = 'ja'): GuideChat {
  return createGuideChat({ createStore, factory: factory(), lang: () => lang });
}

function render(node: ReactNode, locale: Language = 'ja') {
  return renderToStaticMarkup(
    <LocaleProvider locale={locale}>
      <PersonaProvider>{node}</PersonaProvider>
    </LocaleProvider>,
  );
}

function panel(controller: GuideChat, say = vi.fn()) {
  return render(
    <GuidePanel
      controller={controller}
      persona={personaOf('yokoito', 'ja')!}
      current="yokoito"
      onPickGuide={controller.pick}
      links={handoffLinks(controller, say)}
      starters={startersOf('check', 'ja')}
      top={<p className="top">TOP</p>}
      bottom={<p className="bottom">BOTTOM</p>}
    />,
  );
}

const count = (html: string, needle: string) => html.split(needle).length - 1;

describe('guide panel', () => {
  it('draws nothing while closed', () => expect(panel(chat())).toBe(''));

  it('shows the starters of the stage between top and bottom while the talk is empty', () => {
    const c = chat();
    c.toggle();
    const html = panel(c);
    expect(html).toContain('data-testid="guide-chat"');
    expect(html).toContain('aria-label="案内役のチャット"');
    expect(count(html, 'data-testid="guide-starter"')).toBe(4);
    expect(html.indexOf('TOP')).toBeLessThan(html.indexOf('guide-starters'));
    expect(html.indexOf('guide-starters')).toBeLessThan(html.indexOf('BOTTOM'));
    expect(html).toContain('data-testid="guide-send" disabled=""');
    expect(html).toContain('placeholder="使い方を聞く"');
  });

  it('hides the starters while messages are present and shows them again after a reset', () => {
    const c = chat();
    c.toggle();
    c.send('ねこ<b>も</b>');
    const html = panel(c);
    expect(html).not.toContain('guide-starters');
    expect(html).toContain('<div class="qv-msg qv-user" data-testid="guide-message" data-role="user">ねこ&lt;b&gt;も&lt;/b&gt;</div>');
    const reply = c.state.getState().messages[1];
    expect(html).toContain('data-role="assistant"><div class="qv-md">');
    expect(html).toContain(`data-testid="app-link-${slugOf(reply.id)}">左のチャットへ引き渡す →</button>`);
    c.reset();
    expect(count(panel(c), 'data-testid="guide-starter"')).toBe(4);
  });

  it('names the chosen guide in the head', () => {
    const c = chat();
    c.toggle();
    const html = panel(c);
    expect(html).toContain('<strong data-testid="guide-chat-name">ヨコイト</strong>');
    expect(html).toContain('案内役 · <u>切り替え</u> ▾');
    expect(html).toContain('title="閉じる（Esc）" aria-label="閉じる"');
  });
});

describe('guide menu', () => {
  it('offers every guide in English in the English interface, the current one checked', () => {
    const html = render(<GuideMenu current="tateito" top={100} left={600} onClose={() => {}} onPick={() => {}} />, 'en');
    expect(count(html, 'data-testid="guide-menu-option"')).toBe(3);
    expect(html).toContain('Each personality talks differently (the answers are the same)');
    expect(html).toContain('<span class="qv-guide-intro">Calm. Shows you the page first.</span>');
    expect(html).toContain('<span class="qv-guide-sample">“Same as with the novel. It is just a page now.”</span>');
    expect(html).toMatch(/aria-checked="true" class="qv-guide-menu-item on" data-testid="guide-menu-option" data-id="tateito"/);
    expect(count(html, 'qv-guide-menu-check')).toBe(1);
    expect(html).toContain('max-height:calc(100vh - 108px)');
  });

  it.each<[string, { bottom: number; left: number }, number, { top: number; left: number }]>([
    ['near the right edge of a 1,000 px window', { bottom: 60, left: 900 }, 1000, { top: 66, left: 600 }],
    ['with room to the right', { bottom: 60, left: 120 }, 1000, { top: 66, left: 120 }],
    ['past the left edge', { bottom: 60, left: 2 }, 1000, { top: 66, left: 8 }],
    ['in a window narrower than the menu', { bottom: 60, left: 100 }, 300, { top: 66, left: 8 }],
  ])('is placed %s', (_name, anchor, width, expected) => expect(menuPlacement(anchor, width)).toEqual(expected));
});

describe('guide launcher and avatar', () => {
  it.each([true, false])('announces open=%s and names the guide', (open) => {
    const html = render(<GuideToggle persona={personaOf('tsumugi', 'ja')!} open={open} onToggle={() => {}} />);
    expect(html).toContain(`class="qv-guide-launch${open ? ' open' : ''}" title="案内役（ツムギ）に使い方を聞く"`);
    expect(html).toContain(`aria-expanded="${open}"`);
    expect(html).toContain('<strong data-testid="guide-launch-name">ツムギ</strong>');
  });

  it.each<[number | undefined, string]>([
    [undefined, 'width:22px;height:22px;font-size:11px'],
    [45, 'width:45px;height:45px;font-size:23px'],
  ])('sizes the mark at %s', (size, style) => {
    const html = renderToStaticMarkup(<GuideAvatar persona={{ glyph: 'ヨ', color: '#7a8f6a' }} size={size} />);
    expect(html).toBe(`<span class="qv-guide-avatar" aria-hidden="true" style="${style};background:#7a8f6a">ヨ</span>`);
  });
});

describe('guide input keys', () => {
  it.each<[string, object, boolean]>([
    ['Enter', { key: 'Enter' }, true],
    ['Shift+Enter', { key: 'Enter', shiftKey: true }, false],
    ['Enter while composing', { key: 'Enter', isComposing: true }, false],
    ['Enter with key code 229', { key: 'Enter', keyCode: 229 }, false],
    ['a letter', { key: 'a' }, false],
  ])('%s submits: %s', (_name, event, submits) => expect(submitsOnKey(event as { key: string })).toBe(submits));
});
