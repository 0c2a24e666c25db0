// The works the studio shows, and the one it opens on.
import { mergeLayout } from '../layout';
import { paper, type Work } from '../model';
import { COMPILED_WORKS, laidOutWorks } from '../works';

export function compiledWorks(): readonly Work[] {
  return laidOutWorks();
}

/** The first work laid out once more: same id and content, its own value. */
export function openingWork(): Work {
  const [first] = COMPILED_WORKS;
  return mergeLayout(first.nemu, first.tiers, paper(first.nemu.meta.pageSize));
}
