// What the agent needs to know about one panel, taken from the work at the
// moment of asking.
import type { Camera, CastEntry, Character, Corner, Effect, FramePosition, Paper, Polygon, Work } from '../model';

export interface ArtSource {
  readonly style: string;
  /** character id → name and features, for the characters cast in the panel */
  readonly characters: ReadonlyMap<string, Pick<Character, 'name' | 'features'>>;
  readonly panel: {
    readonly camera: Camera | null;
    readonly chars: readonly CastEntry[];
    readonly bg: string | null;
    readonly fx: readonly Effect[];
    readonly reserve: readonly Corner[];
    readonly poly: Polygon;
  };
}

export interface ArtFigure {
  readonly name: string;
  readonly pos: FramePosition;
  /** empty when there is none */
  readonly expr: string;
  readonly pose: string;
}

export interface ArtAspect {
  readonly ratio: number;
  readonly widthMm: number;
  readonly heightMm: number;
}

export interface ArtRequest {
  readonly rough: boolean;
  readonly style: string;
  readonly characters: readonly Pick<Character, 'name' | 'features'>[];
  readonly hasChars: boolean;
  readonly camera: Camera | null;
  readonly people: readonly ArtFigure[];
  readonly background: string | null;
  readonly fx: readonly Effect[];
  readonly reserve: readonly Corner[];
  readonly aspect: ArtAspect;
  readonly slanted: boolean;
  readonly mark: string;
}

export interface ArtRequestOptions {
  readonly rough?: unknown;
  readonly mark: string;
  readonly paper: Paper;
}

/** The art source of the first panel bearing `label`, or null. */
export function artSource(work: Work, label: string): ArtSource | null {
  for (const page of work.pages) {
    const panel = page.panels.find((p) => p.label === label);
    if (!panel) continue;
    const chars = panel.chars ?? [];
    const cast = new Set(chars.map((c) => c.ref));
    const characters = new Map(
      work.characters.filter((c) => cast.has(c.id)).map((c) => [c.id, { name: c.name, features: c.features }]),
    );
    return {
      style: work.meta.style ?? '',
      characters,
      panel: {
        camera: panel.camera ?? null,
        chars,
        bg: panel.bg ?? null,
        fx: panel.fx ?? [],
        reserve: panel.reserve ?? [],
        poly: panel.poly,
      },
    };
  }
  return null;
}

function aspectOf(poly: Polygon, paper: Paper): ArtAspect {
  const xs = poly.map((p) => p[0]);
  const ys = poly.map((p) => p[1]);
  const widthMm = (Math.max(...xs) - Math.min(...xs)) * paper.trimMm[0];
  const heightMm = (Math.max(...ys) - Math.min(...ys)) * paper.trimMm[1];
  return { ratio: widthMm / heightMm, widthMm, heightMm };
}

export function artRequest(source: ArtSource, options: ArtRequestOptions): ArtRequest {
  const { panel } = source;
  const known = (ref: string) => source.characters.get(ref);
  return {
    rough: options.rough === true,
    style: source.style,
    characters: panel.chars.flatMap((c) => {
      const character = known(c.ref);
      return character ? [{ name: character.name, features: character.features }] : [];
    }),
    hasChars: panel.chars.length > 0,
    camera: panel.camera,
    people: panel.chars.map((c) => ({
      name: known(c.ref)?.name ?? c.ref,
      pos: c.pos,
      expr: !c.expr || c.expr === 'なし' ? '' : c.expr,
      pose: c.pose ?? '',
    })),
    background: panel.bg ? panel.bg : null,
    fx: panel.fx,
    reserve: panel.reserve,
    aspect: aspectOf(panel.poly, options.paper),
    slanted: panel.poly.length > 4,
    mark: options.mark,
  };
}
