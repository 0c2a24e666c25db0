import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { InlineText } from './InlineText';

const html = (text: string) => renderToStaticMarkup(<InlineText text={text} />);

describe('InlineText', () => {
  it.each([
    ['bold, plain and code in order', '**太字** と `bash scripts/start.sh`', '<strong>太字</strong> と <code>bash scripts/start.sh</code>'],
    ['no emphasis', 'ただの文', 'ただの文'],
    ['an unclosed pair as written', '**開いたまま', '**開いたまま'],
    ['no bold across a line break', '**a\nb**', '**a\nb**'],
    ['no nesting inside code', '`**x**`', '<code>**x**</code>'],
  ])('draws %s', (_name, text, markup) => expect(html(text)).toBe(markup));

  it('never reads text as HTML', () => {
    expect(html('<img src=x onerror=alert(1)> **<b>x</b>**')).toBe(
      '&lt;img src=x onerror=alert(1)&gt; <strong>&lt;b&gt;x&lt;/b&gt;</strong>',
    );
  });
});
