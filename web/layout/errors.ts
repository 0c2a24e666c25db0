/** A tier plan that does not match its work. */
export class LayoutMismatchError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'LayoutMismatchError';
  }
}

/** A tier plan that cannot be laid out at all (no usable heights, widths or inset rect). */
export class TierPlanError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'TierPlanError';
  }
}
