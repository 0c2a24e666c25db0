import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import type { InAppLinks } from '../../../guide';
import { appLinkTarget, Markdown } from './Markdown';

function links(over: Partial<InAppLinks> = {}): InAppLinks {
  return { scheme: 'morv', path: 'handoff', has: (slug) => slug === 'm-1', open: vi.fn(), ...over };
}

const html = (text: string, given: InAppLinks | null = links()) => renderToStaticMarkup(<Markdown text={text} links={given} />);

describe('guide Markdown', () => {
  it('drops a javascript: link but keeps our own scheme as a button', () => {
    const out = html('[bad](javascript:alert(1)) and [go](morv:handoff/m-1)');
    expect(out).not.toContain('javascript');
    expect(out).toContain('bad and ');
    expect(out).toContain('<button type="button" class="qv-app-link" data-testid="app-link-m-1">go →</button>');
  });

  it('never turns text into raw HTML', () => {
    const out = html('a <script>alert(1)</script>\n\n<img src=x onerror="alert(1)">\n\n**b** <b>c</b>');
    expect(out).not.toMatch(/<script|<img|<b>/);
    expect(out).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(out).toContain('<strong>b</strong>');
  });

  it.each<[string, string, string]>([
    ['a slug nobody holds', '[go](morv:handoff/m-2)', 'go'],
    ['a malformed slug', '[go](morv:handoff/M-1)', 'go'],
    ['our scheme without in-app links', '[go](morv:handoff/m-1)', 'go'],
  ])('shows only the words for %s', (name, text, words) => {
    const out = html(text, name.includes('without') ? null : links());
    expect(out).toBe(`<div class="qv-md"><p>${words}</p></div>`);
  });

  it('opens other schemes in a new context without a referrer', () => {
    expect(html('[site](https://example.org)')).toContain(
      '<a href="https://example.org" target="_blank" rel="noreferrer noopener">site</a>',
    );
  });

  it('has tables, task lists, strikethrough, footnotes and autolinks', () => {
    const out = html('| a |\n|---|\n| 1 |\n\n- [x] done\n\n~~no~~ see[^n] https://example.org\n\n[^n]: note');
    expect(out).toContain('<table>');
    expect(out).toContain('type="checkbox"');
    expect(out).toContain('<del>no</del>');
    expect(out).toContain('data-footnote-ref');
    expect(out).toContain('href="https://example.org" target="_blank"');
  });

  it.each<[string, string, string]>([
    ['inline code', 'use `events.sqlite3`', '<code class="qv-md-code">events.sqlite3</code>'],
    ['a fenced block', '```\none\ntwo\n```', '<pre class="qv-md-pre"><code>one\ntwo\n</code></pre>'],
    ['a one-line block naming a language', '```ts\nx\n```', '<pre class="qv-md-pre"><code class="language-ts">x\n</code></pre>'],
  ])('shows %s', (_name, text, expected) => expect(html(text)).toContain(expected));

  it('takes replacement renderers element by element', () => {
    const out = renderToStaticMarkup(
      <Markdown text="**b** *i*" components={{ strong: ({ children }) => <b className="x">{children}</b> }} />,
    );
    expect(out).toBe('<div class="qv-md"><p><b class="x">b</b> <em>i</em></p></div>');
  });
});

describe('in-app link targets', () => {
  it('opens the slug on click, disabled with its reason when one is given', () => {
    const given = links({ disabled: (slug) => (slug === 'm-1' ? 'busy' : null) });
    const target = appLinkTarget(given, 'morv:handoff/m-1');
    expect(target).toMatchObject({ id: 'm-1', reason: 'busy' });
    target?.onClick();
    expect(given.open).toHaveBeenCalledWith('m-1');
    expect(renderToStaticMarkup(<Markdown text="[go](morv:handoff/m-1)" links={given} />)).toContain('disabled="" title="busy"');
  });

  it('runs the bare hand-off action when the links offer one', () => {
    const handoff = vi.fn();
    appLinkTarget(links({ handoff }), 'morv:handoff')?.onClick();
    expect(handoff).toHaveBeenCalledOnce();
    expect(appLinkTarget(links(), 'morv:handoff')).toBeNull();
  });
});
