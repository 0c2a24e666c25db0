// Texts the desktop host cannot read: it takes every text as UTF-8, which has no
// form for half of a UTF-16 surrogate pair.

/** True when the text holds a surrogate code unit that is not part of a pair. */
export function hasLoneSurrogate(text: string): boolean {
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit >= 0xdc00 && unit <= 0xdfff) return true;
    if (unit >= 0xd800 && unit <= 0xdbff) {
      const next = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
      if (next < 0xdc00 || next > 0xdfff) return true;
      i++;
    }
  }
  return false;
}

const NAME = /^[A-Za-z_$][A-Za-z0-9_$]*$/;

function memberPath(path: string, key: string): string {
  return NAME.test(key) ? `${path}.${key}` : `${path}[${JSON.stringify(key)}]`;
}

/** Where a JSON value first holds a lone surrogate, as a problem text; null when nowhere. */
export function loneSurrogateProblem(value: unknown, path: string): string | null {
  if (typeof value === 'string') {
    return hasLoneSurrogate(value) ? `${path} に対のないサロゲートがある: ${JSON.stringify(value)}` : null;
  }
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) {
      const problem = loneSurrogateProblem(value[i], `${path}[${i}]`);
      if (problem !== null) return problem;
    }
    return null;
  }
  if (typeof value === 'object' && value !== null) {
    for (const [key, inner] of Object.entries(value)) {
      if (hasLoneSurrogate(key)) return `${path} のキーに対のないサロゲートがある: ${JSON.stringify(key)}`;
      const problem = loneSurrogateProblem(inner, memberPath(path, key));
      if (problem !== null) return problem;
    }
  }
  return null;
}
