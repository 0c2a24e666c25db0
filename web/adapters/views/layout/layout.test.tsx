import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { factory, splitStats, type Event } from '../../../events';
import { createGuideChat } from '../../../guide';
import { createStore } from '../../../kit';
import type { StudioState } from '../../../studio';
import { harness } from '../../../testing/studio';
import { keyWidth, type UpdateBannerState } from '../kit';
import { clampSidebarWidth, SIDEBAR_DEFAULT, togglesSidebar } from './sidebar';
import { splitBadge } from './split';
import { StudioLayout } from './StudioLayout';
import { WorkHeader } from './WorkHeader';

const event = (n: number, user: boolean): Event => ({
  id: `0199f4c0-0000-7000-8000-${String(n).padStart(12, '0')}`,
  workId: 'w',
  context: 'check',
  type: 'issue_accepted',
  schemaVersion: 1,
  at: '2026-12-16T09:00:00.000Z',
  actor: user ? { kind: 'user' } : { kind: 'ai', model: 'm' },
  payload: {},
});

describe('sidebar width', () => {
  it.each([
    [150, 200],
    [500, 420],
    [232, 232],
    [300.4, 300],
    [Number.NaN, SIDEBAR_DEFAULT],
  ])('a request of %s px gives %s px', (x, want) => expect(clampSidebarWidth(x)).toBe(want));

  it.each([
    ['ArrowLeft', 232, 216],
    ['ArrowRight', 232, 248],
    ['ArrowLeft', 200, 200],
    ['ArrowRight', 420, 420],
  ])('%s at %s px settles at %s px', (key, width, want) => expect(clampSidebarWidth(keyWidth(key, width)!)).toBe(want));

  it.each([
    ['Command+B', { key: 'b', metaKey: true }, true],
    ['Control+B', { key: 'b', ctrlKey: true }, true],
    ['Command+Shift+B', { key: 'B', metaKey: true, shiftKey: true }, false],
    ['Command+Alt+B', { key: 'b', metaKey: true, altKey: true }, false],
  ])('%s toggles the sidebar: %s', (_n, event, want) => expect(togglesSidebar(event)).toBe(want));
});

describe('split badge', () => {
  it.each([
    ['no events', [], 0, 0, '記録なし'],
    ['3 author events of 4', [event(1, true), event(2, true), event(3, false), event(4, true)], 75, 25, '人 75%（4件）'],
    ['1 AI event', [event(1, false)], 0, 100, '人 0%（1件）'],
  ])('with %s', (_n, events, percent, ai, text) => expect(splitBadge(splitStats(events).overall, 'ja')).toEqual({ percent, ai, text }));

  it.each([
    ['an empty record as a bare track', [], 0, 0, '記録なし'],
    ['the share of a record', [event(1, true), event(2, false)], 50, 50, '人 50%（2件）'],
  ])('draws %s', (_n, events, h, a, text) => {
    const { studio, s } = harness();
    const html = renderToStaticMarkup(<WorkHeader state={{ ...s(), split: splitStats(events).overall }} actions={studio} />);
    expect(html).toContain(`<span class="h" style="width:${h}%"></span><span class="a" style="width:${a}%"></span>`);
    expect(html).toContain(`<span class="muted">${text}</span>`);
  });
});

describe('work header', () => {
  const header = (extra: Partial<StudioState>) => {
    const { studio, s } = harness();
    return renderToStaticMarkup(<WorkHeader state={{ ...s(), ...extra }} actions={studio} />);
  };

  it('describes the work and marks the pages of the current spread', () => {
    const html = header({ spread: 1 });
    expect(html).toContain('work 00a1<span class="work-sub">B5 / 右綴じ / 縦書き / 4ページ / 24コマ</span>');
    expect(html.match(/<button type="button" title="" class="on">P\.[23]/g)).toHaveLength(2);
  });

  it.each([
    ['browser', { runtime: 'browser' as const }, 'class="store-line browser">⚠ ブラウザで開いています'],
    ['desktop before the path is known', { runtime: 'desktop' as const }, '記録の置き場所 <code>…</code>'],
    ['desktop with a path', { runtime: 'desktop' as const, storePath: '/a/events.sqlite3' }, '<code>/a/events.sqlite3</code>'],
  ])('the store line in %s', (_n, extra, markup) => expect(header(extra)).toContain(markup));

  it('shows the error line only with an error', () => {
    expect(header({})).not.toContain('error-line');
    expect(header({ error: '記録できませんでした: x' })).toContain('⚠ 記録できませんでした: x<button');
  });
});

describe('studio layout', () => {
  function draw(extra: Partial<StudioState> = {}, update: UpdateBannerState = {}) {
    const { studio } = harness();
    studio.state.update((s) => ({ ...s, ...extra }));
    const appUpdate = { state: createStore(update), start: () => () => {}, install: () => {} };
    return renderToStaticMarkup(
      <StudioLayout
        studio={studio}
        guideChat={createGuideChat({ createStore, factory: factory(), lang: () => 'ja' })}
        appUpdate={appUpdate} works={[studio.state.getState().nemu]} />,
    );
  }

  it('opens with the sidebar, both panes and no banner', () => {
    const html = draw();
    expect(html).toContain('data-state="open" style="grid-template-columns:232px minmax(0, 1fr)"');
    expect(html).toContain('<span class="brand">morvelta</span>');
    expect(html).toContain('class="work on"');
    expect(html).toContain('<div class="stage">');
    expect(html).toContain('class="pane chat"');
    expect(html).not.toContain('update-banner');
  });

  it('drops the chat column when the chat is hidden', () => {
    const html = draw({ chat: false });
    expect(html).toContain('<div class="stage no-chat">');
    expect(html).not.toContain('class="pane chat"');
    expect(html).toContain('title="相談の欄を出す"');
  });

  it('shows the banner when an update is found', () => {
    expect(draw({}, { available: { version: '0.2.0' } })).toContain('新しい版 0.2.0 があります。');
  });

  it('draws the kit in the studio language', () => {
    expect(draw({ lang: 'en' })).toContain('data-testid="footer-name">Guest<');
  });
});
