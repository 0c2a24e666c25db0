// Reads class names out of view sources and selectors out of the sheet, so a
// test can hold the two to the same names.

/** The `{...}` expression that starts at `open`, braces balanced. */
function braced(source: string, open: number): string {
  let depth = 0;
  for (let i = open; i < source.length; i++) {
    if (source[i] === '{') depth++;
    else if (source[i] === '}' && --depth === 0) return source.slice(open + 1, i);
  }
  return source.slice(open + 1);
}

// A token ending in a hyphen is the fixed half of a name built at run time.
const CLASS_TOKEN = /^[a-z][a-z0-9-]*[a-z0-9]$|^[a-z]$/;

function tokens(text: string): string[] {
  return text.split(/\s+/).filter((t) => CLASS_TOKEN.test(t));
}

/** Class names written literally in `className`/`class` attributes of a view source. */
export function classNamesIn(source: string): Set<string> {
  const names = new Set<string>();
  const attr = /\bclass(?:Name)?=/g;
  for (let m = attr.exec(source); m; m = attr.exec(source)) {
    const at = m.index + m[0].length;
    const quote = source[at];
    if (quote === '"' || quote === "'") {
      const end = source.indexOf(quote, at + 1);
      tokens(source.slice(at + 1, end)).forEach((t) => names.add(t));
    } else if (quote === '{') {
      // a literal compared against is a value, not a class
      const expr = braced(source, at).replace(/[!=]==?\s*(['"`])[^'"`\n]*\1/g, ' ');
      for (const lit of expr.matchAll(/'([^'\n]*)'|"([^"\n]*)"|`([^`]*)`/g)) {
        const text = (lit[1] ?? lit[2] ?? lit[3]).replace(/\$\{[^}]*\}/g, ' ');
        tokens(text).forEach((t) => names.add(t));
      }
    }
  }
  return names;
}

/** Every class named in a selector of a style sheet. */
export function classNamesInCss(css: string): Set<string> {
  const names = new Set<string>();
  const bare = css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\{[^{}]*\}/g, '{}');
  for (const m of bare.matchAll(/\.(-?[a-zA-Z_][\w-]*)/g)) names.add(m[1]);
  return names;
}
