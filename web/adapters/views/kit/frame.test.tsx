import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { AccountMenu, AccountMenuList } from './AccountMenu';
import { AppFrame } from './AppFrame';
import { isStuck } from './hooks';
import { LocaleProvider } from './locale';
import { keyWidth } from './Resizer';
import { kitText, SHELL } from './text';

describe('account foot', () => {
  it.each([
    ['ja', 'ゲスト', '描'],
    ['en', 'Guest', 'M'],
  ] as const)('shows the guest in %s with the monogram and an empty sub line', (locale, name, initial) => {
    const html = renderToStaticMarkup(
      <LocaleProvider locale={locale}>
        <AccountMenu fallbackInitial={initial} onOpenSettings={() => {}} />
      </LocaleProvider>,
    );
    expect(html).toContain(`<span class="qv-avatar" data-testid="avatar">${initial}</span>`);
    expect(html).toContain(`data-testid="footer-name">${name}</span>`);
    expect(html).toContain('<span class="qv-sub" data-testid="footer-sub"></span>');
    expect(html).not.toContain('account-menu');
  });

  it('holds only the settings item, which closes the menu and calls the handler', () => {
    const onClose = vi.fn();
    const onOpenSettings = vi.fn();
    const t = (key: string) => kitText(SHELL, 'ja', key);
    const menu = AccountMenuList({ t, onClose, onOpenSettings });
    const items = [menu.props.children].flat();
    expect(items).toHaveLength(1);
    items[0].props.onClick();
    expect(onClose).toHaveBeenCalledOnce();
    expect(onOpenSettings).toHaveBeenCalledOnce();
  });
});

describe('resizer keys', () => {
  it.each([
    ['ArrowLeft', 216],
    ['ArrowRight', 248],
    ['Enter', null],
  ])('%s at 232 asks for %s', (key, want) => expect(keyWidth(key, 232)).toBe(want));
});

describe('application grid', () => {
  it.each([
    [false, 'data-state="open" style="grid-template-columns:232px minmax(0, 1fr)"><nav>side</nav>'],
    [true, 'data-state="collapsed" style="grid-template-columns:minmax(0, 1fr)"><main>'],
  ])('collapsed %s', (collapsed, markup) => {
    const html = renderToStaticMarkup(
      <AppFrame collapsed={collapsed} sidebarWidth={232} sidebar={<nav>side</nav>}>
        <main>body</main>
      </AppFrame>,
    );
    expect(html).toContain(markup);
  });
});

describe('stick to bottom', () => {
  it.each([
    [79, true],
    [80, false],
  ])('a list scrolled up by %s px is stuck: %s', (up, stuck) => expect(isStuck(1000, 1000 - 300 - up, 300)).toBe(stuck));
});
