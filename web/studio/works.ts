// PENDING: stands in until the compiled works land; replaced by their lookups.
import type { Work } from '../model';

export function compiledWorks(): readonly Work[] {
  return [];
}

export function openingWork(): Work {
  throw new Error('no compiled works yet');
}
