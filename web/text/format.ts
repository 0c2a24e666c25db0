const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

export type FormatValues = Readonly<Record<string, string | number | boolean>>;

/**
 * Fills every `{name}` whose name is an own key of `values`; others stay as
 * written. One pass, so a value holding braces is never filled again.
 */
export function fillPlaceholders(template: string, values: FormatValues): string {
  return template.replace(PLACEHOLDER, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole,
  );
}
