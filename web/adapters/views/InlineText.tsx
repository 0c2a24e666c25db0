import { parseInline } from '../../text';

/**
 * Draws **bold** and `code` runs of an interface text. Everything else is a
 * React text node, so no text is ever read as HTML.
 */
export function InlineText({ text }: { readonly text: string }) {
  return (
    <>
      {parseInline(text).map((run, i) =>
        run.kind === 'bold' ? (
          <strong key={i}>{run.text}</strong>
        ) : run.kind === 'code' ? (
          <code key={i}>{run.text}</code>
        ) : (
          run.text
        ),
      )}
    </>
  );
}
