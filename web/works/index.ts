// The two works compiled into the studio, built and laid out once at load.
// A bad id or a plan that does not match its work throws here: the studio does not start.
import { mergeLayout } from '../layout';
import { paper, type Story, type Work } from '../model';
import { buildCompiledWork } from './build';
import { DAIDA } from './daida';
import { MOCHITE } from './mochite';
import type { CompiledWork } from './rows';

export type { CompiledWork } from './rows';
export { compiledCharacterId, compiledPanelId, compiledWorkId } from './ids';

export const COMPILED_WORKS: readonly CompiledWork[] = [DAIDA, MOCHITE].map(buildCompiledWork);

const LAID_OUT: readonly Work[] = COMPILED_WORKS.map((entry) =>
  mergeLayout(entry.nemu, entry.tiers, paper(entry.nemu.meta.pageSize)),
);

/** The studio's works, in entry order. */
export function laidOutWorks(): readonly Work[] {
  return LAID_OUT;
}

export function laidOutWork(id: string): Work | null {
  return LAID_OUT.find((w) => w.id === id) ?? null;
}

export function storyOf(id: string): Story | null {
  return COMPILED_WORKS.find((e) => e.nemu.id === id)?.story ?? null;
}
