// A balloon's wobble comes from a seed of its own words, type and anchor, so it
// stays the same from one drawing to the next.

const MODULUS = 99991;
// Stands for a balloon without a type; the renderer draws those as plain ones.
const MISSING_TYPE = 'normal';

// Shortest decimal that reads back as the same double; negative zero as "0".
function plain(n: number): string {
  return String(n);
}

/** The seed of a balloon: an integer from 0 to 99990. */
export function balloonSeed(text: string, type: string | null | undefined, at: readonly number[]): number {
  const source = `${text}${type ?? MISSING_TYPE}${plain(at[0])},${plain(at[1])}`;
  let h = 7;
  // over UTF-16 code units, whatever the characters
  for (let i = 0; i < source.length; i++) h = (h * 31 + source.charCodeAt(i)) % MODULUS;
  return h;
}

/** Hash noise from -1 (included) to 1 (excluded). */
export function noise(seed: number, i: number): number {
  const v = Math.sin((seed + i * 37.17) * 12.9898) * 43758.5453;
  return (v - Math.floor(v)) * 2 - 1;
}
