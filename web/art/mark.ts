// Names that tie one run, one panel and one image together.

/** "morvelta-<label>-<last 8 of the item id>": the native side finds the run's record by it. */
export function artMark(label: string, itemId: string): string {
  return `morvelta-${label}-${itemId.slice(-8)}`;
}

/** The art map's key of a panel's rough or final art. */
export function artKey(workId: string, label: string, rough: boolean): string {
  return `${workId}:${label}:${rough ? 'rough' : 'final'}`;
}
