import type { Balloon, CastEntry, Character, Page, Panel, Sfx } from '../model';
import { compiledCharacterId, compiledPanelId, compiledWorkId } from './ids';
import type { CompiledWork, PanelRow, Scene, WorkSource } from './rows';

// Anchors are placeholders until the layout merge reads them off the tier plan.
const UNPLACED = [0.5, 0.5] as const;

export class CompiledWorkError extends Error {
  constructor(title: string, what: string) {
    super(`作品「${title}」のデータが壊れている: ${what}`);
    this.name = 'CompiledWorkError';
  }
}

function labelNumbers(label: string): [number, number] | null {
  const m = /^p(\d+)-(\d+)$/.exec(label);
  return m ? [Number(m[1]), Number(m[2])] : null;
}

function castOf(src: WorkSource, row: PanelRow, scene: Scene, ids: ReadonlyMap<string, string>): CastEntry[] {
  const prose = scene.cast ?? [];
  if (prose.length !== row.cast.length) {
    throw new CompiledWorkError(src.title, `${row.label} の配役 ${row.cast.length} 人に描写が ${prose.length} 件`);
  }
  return row.cast.map((entry, k) => {
    const ref = ids.get(entry.name);
    const expr = entry.expr ?? prose[k].expr;
    if (!ref) throw new CompiledWorkError(src.title, `${row.label} の ${entry.name} は登場人物にいない`);
    if (expr === undefined) throw new CompiledWorkError(src.title, `${row.label} の ${entry.name} に表情がない`);
    return { ref, pos: entry.pos, expr, pose: prose[k].pose };
  });
}

function panelOf(src: WorkSource, row: PanelRow, ids: ReadonlyMap<string, string>): Panel {
  const numbers = labelNumbers(row.label);
  const scene = src.scenes[row.label];
  if (!numbers) throw new CompiledWorkError(src.title, `コマ名 ${row.label} が読めない`);
  if (!scene) throw new CompiledWorkError(src.title, `${row.label} に背景の描写がない`);
  const chars = castOf(src, row, scene, ids);
  const balloons: Balloon[] | undefined = row.balloons?.map((b) => ({ ...b, at: UNPLACED }));
  const sfx: Sfx[] | undefined = row.sfx?.map((s) => ({ ...s, at: UNPLACED }));
  return {
    id: compiledPanelId(src.tag, numbers[0], numbers[1]),
    label: row.label,
    camera: { shot: row.shot, angle: row.angle },
    weight: row.weight,
    poly: [],
    bg: scene.bg,
    ...(row.fx.length > 0 ? { fx: row.fx } : {}),
    ...(row.reserve.length > 0 ? { reserve: row.reserve } : {}),
    ...(chars.length > 0 ? { chars } : {}),
    ...(balloons ? { balloons } : {}),
    ...(sfx ? { sfx } : {}),
  };
}

/** Builds the entry, checking every id on the way; the layout merge comes after. */
export function buildCompiledWork(src: WorkSource): CompiledWork {
  const characters: Character[] = src.cast.map(({ name }, index) => {
    const features = src.features[name];
    if (!features) throw new CompiledWorkError(src.title, `${name} に見た目の描写がない`);
    return { id: compiledCharacterId(src.tag, index), name, features };
  });
  const ids = new Map(characters.map((c) => [c.name, c.id]));
  // Prose keyed by a name outside the cast is a typo that would silently drop it.
  for (const name of [...Object.keys(src.features), ...Object.keys(src.story.castNotes)]) {
    if (!ids.has(name)) throw new CompiledWorkError(src.title, `描写のある ${name} は登場人物にいない`);
  }
  const pageNumbers = [...new Set(src.panels.map((p) => labelNumbers(p.label)?.[0] ?? 0))];
  if (pageNumbers.length !== src.notes.length || pageNumbers.length !== src.metrics.length) {
    throw new CompiledWorkError(src.title, 'ページ数とページの説明・計測値の数が合わない');
  }
  const pages: Page[] = pageNumbers.map((page, k) => ({
    page,
    note: src.notes[k],
    panels: src.panels.filter((p) => labelNumbers(p.label)?.[0] === page).map((row) => panelOf(src, row, ids)),
    metrics: src.metrics[k],
  }));
  const nemu = {
    id: compiledWorkId(src.tag),
    meta: {
      title: src.title,
      pageSize: 'B5',
      writingMode: 'vertical',
      direction: 'rtl',
      bleedMm: 3,
      style: src.style,
    },
    characters,
    pages,
  } as const;
  const story = {
    title: src.title,
    format: src.format,
    aim: src.story.aim,
    body: src.story.body,
    rules: src.story.rules,
    chars: characters.map((c, index) => ({
      id: c.id,
      name: c.name,
      age: src.cast[index].age,
      note: src.story.castNotes[c.name] ?? '',
    })),
  };
  return { nemu, tiers: src.plan, story };
}
