export class InvalidEventError extends Error {
  override readonly name = 'InvalidEventError';
  readonly problems: readonly string[];
  constructor(problems: readonly string[]) {
    super('イベントの外枠が壊れている:' + problems.map((p) => `\n  ${p}`).join(''));
    this.problems = [...problems];
  }
}

export class DuplicateEventError extends Error {
  override readonly name = 'DuplicateEventError';
  readonly ids: readonly string[];
  constructor(ids: readonly string[]) {
    super(`既にある id のイベントを追記しようとした: ${ids.join(', ')}`);
    this.ids = [...ids];
  }
}
