// In-app links: Markdown links of the application's own scheme that the guide
// renders as buttons instead of navigating.

export const APP_SCHEME = 'morv';
export const HANDOFF_PATH = 'handoff';
const DEFAULT_PATH = 'feature';
const SLUG = /^[a-z][a-z0-9-]*$/;

/** What the Markdown renderer needs to turn `scheme:path/slug` into an action. */
export interface InAppLinks {
  /** The link scheme without its colon. */
  readonly scheme: string;
  /** Defaults to "feature". */
  readonly path?: string;
  /** Whether the slug names something that can be opened. */
  has(slug: string): boolean;
  open(slug: string): void;
  /** A reason the slug cannot be opened now, or null. */
  disabled?(slug: string): string | null;
  /** Actions for the bare links `scheme:handoff` and `scheme:feedback`. */
  handoff?(): void;
  feedback?(): void;
}

/** "m-" and the id in lower case, anything outside a–z, 0–9 and "-" made "-". */
export function slugOf(id: string): string {
  return `m-${id.toLowerCase().replace(/[^a-z0-9-]/g, '-')}`;
}

export function handoffAddress(id: string): string {
  return `${APP_SCHEME}:${HANDOFF_PATH}/${slugOf(id)}`;
}

export function isAppAddress(links: Pick<InAppLinks, 'scheme'>, address: string): boolean {
  return address.startsWith(`${links.scheme}:`);
}

export function appLinkSlug(links: Pick<InAppLinks, 'scheme' | 'path'>, address: string): string | null {
  const prefix = `${links.scheme}:${links.path ?? DEFAULT_PATH}/`;
  if (!address.startsWith(prefix)) return null;
  const slug = address.slice(prefix.length);
  return SLUG.test(slug) ? slug : null;
}

/** The bare-link action an address names, when the links offer it. */
export function bareLinkAction(links: InAppLinks, address: string): (() => void) | null {
  if (address === `${links.scheme}:handoff`) return links.handoff ?? null;
  if (address === `${links.scheme}:feedback`) return links.feedback ?? null;
  return null;
}
