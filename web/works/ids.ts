// Compiled works carry fixed ids made from a formula, so events recorded
// against them keep pointing at the same work, panel and character.
import { idOf, uuidV7, type IdKind } from '../events';

const TIME_HEAD = '0199f4c0';

function fixedId(kind: IdKind, timeHex: string, tailHex: string): string {
  if (!/^[0-9a-f]{12}$/.test(timeHex) || !/^[0-9a-f]{12}$/.test(tailHex)) {
    throw new RangeError(`${kind} の固定 id を組めない: ${timeHex} / ${tailHex}`);
  }
  const tail = tailHex.match(/../g)!.map((h) => parseInt(h, 16));
  // Zero random bits give the fixed "7000-8000" middle of these ids.
  return idOf(kind, uuidV7(parseInt(timeHex, 16), [0, 0, 0, 0, ...tail]));
}

const digits = (n: number, width: number) => {
  const text = String(n);
  if (!Number.isInteger(n) || n < 0 || text.length > width) {
    throw new RangeError(`固定 id の番号 ${n} が ${width} 桁に収まらない`);
  }
  return text.padStart(width, '0');
};

/** "0199f4c0-0000-7000-8000-00000000" + tag. */
export function compiledWorkId(tag: string): string {
  return fixedId('work', `${TIME_HEAD}0000`, `00000000${tag}`);
}

/** "0199f4c0-" + tag + "-7000-8000-" + page (6 digits) + panel number (6 digits). */
export function compiledPanelId(tag: string, page: number, panel: number): string {
  return fixedId('panel', TIME_HEAD + tag, digits(page, 6) + digits(panel, 6));
}

/** "0199f4c0-" + tag + "-7000-8000-cccc" + index from 0 (8 digits). */
export function compiledCharacterId(tag: string, index: number): string {
  return fixedId('character', TIME_HEAD + tag, `cccc${digits(index, 8)}`);
}
