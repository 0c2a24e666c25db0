// A payload must come back from a JSON round trip unchanged.

function isPlainRecord(value: object): boolean {
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

export function jsonEqual(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (!jsonEqual(a[i], b[i])) return false;
    return true;
  }
  if (!isPlainRecord(a) || !isPlainRecord(b)) return false;
  const keysA = Object.keys(a);
  if (keysA.length !== Object.keys(b).length) return false;
  const recA = a as Record<string, unknown>;
  const recB = b as Record<string, unknown>;
  return keysA.every((k) => Object.prototype.hasOwnProperty.call(recB, k) && jsonEqual(recA[k], recB[k]));
}

/** The message of anything thrown; never throws itself. */
export function errorText(error: unknown): string {
  try {
    return error instanceof Error ? String(error.message) : String(error);
  } catch {
    return '（読めないエラー）';
  }
}

/** A payload as checked: its JSON text, or the one problem that keeps it out. */
export type CheckedPayload = { readonly text: string } | { readonly problem: string };

/** Writes the payload once and checks that the text reads back as the same value. */
export function checkPayload(payload: unknown): CheckedPayload {
  let text: string | undefined;
  try {
    text = JSON.stringify(payload);
  } catch (error) {
    // Cycles and BigInts make the writer throw; that is the payload's fault, not ours.
    return { problem: `payload が JSON にできない: ${errorText(error)}` };
  }
  if (text === undefined) return { problem: 'payload が JSON にできない（undefined になる）' };
  let same: boolean;
  try {
    same = jsonEqual(payload, JSON.parse(text));
  } catch {
    same = false; // a structure too deep to walk, or one whose reads throw, cannot be trusted
  }
  return same ? { text } : { problem: 'payload が JSON の往復で変わる（Date / NaN / undefined / Map などが入っている）' };
}

/** At most one problem text, or null when the payload is JSON-exact. */
export function payloadProblem(payload: unknown): string | null {
  const checked = checkPayload(payload);
  return 'problem' in checked ? checked.problem : null;
}
