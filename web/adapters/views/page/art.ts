// Which stored image a panel shows.
import { artKey } from '../../../art';

/**
 * The image source of a panel's art: rough first when `rough`, else final
 * first; null when either map is missing or neither key has a source.
 */
export function artUrlFor(
  label: string,
  art: Readonly<Record<string, string>> | undefined,
  artUrls: Readonly<Record<string, string>> | undefined,
  workId: string | undefined,
  rough: boolean,
): string | null {
  if (!art || !artUrls) return null;
  const id = workId ?? '';
  const keys = rough ? [artKey(id, label, true), artKey(id, label, false)] : [artKey(id, label, false), artKey(id, label, true)];
  for (const key of keys) {
    const sha = Object.hasOwn(art, key) ? art[key] : undefined;
    if (sha !== undefined && Object.hasOwn(artUrls, sha)) return artUrls[sha];
  }
  return null;
}
