// Bold (**…**) and code (`…`) runs inside interface texts. No nesting, no HTML:
// the runs are plain texts that a view draws as it likes.
export type InlineRun =
  | { readonly kind: 'plain'; readonly text: string }
  | { readonly kind: 'bold'; readonly text: string }
  | { readonly kind: 'code'; readonly text: string };

// Shortest runs, never across a line break; the first opening wins.
const EMPHASIS = /\*\*([^\r\n]+?)\*\*|`([^\r\n]+?)`/g;

export function parseInline(text: string): InlineRun[] {
  const runs: InlineRun[] = [];
  let from = 0;
  for (const match of text.matchAll(EMPHASIS)) {
    const start = match.index ?? 0;
    if (start > from) runs.push({ kind: 'plain', text: text.slice(from, start) });
    runs.push(match[1] !== undefined ? { kind: 'bold', text: match[1] } : { kind: 'code', text: match[2] });
    from = start + match[0].length;
  }
  if (from < text.length) runs.push({ kind: 'plain', text: text.slice(from) });
  return runs;
}
