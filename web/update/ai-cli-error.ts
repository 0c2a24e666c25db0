// The error type for failures of outside tools and of updates, and the one
// place that turns any failure value into it.

export const AI_CLI_ERROR_CODES = [
  'cli_missing',
  'login_failed',
  'install_failed',
  'checksum_mismatch',
  'busy',
  'unsupported_platform',
  'stopped',
  'update_unavailable',
  'update_blocked',
  'unexpected',
] as const;

export type AiCliErrorCode = (typeof AI_CLI_ERROR_CODES)[number];

const isCode = (value: unknown): value is AiCliErrorCode =>
  typeof value === 'string' && (AI_CLI_ERROR_CODES as readonly string[]).includes(value);

export class AiCliError extends Error {
  readonly code: string;
  readonly tool?: string;
  readonly detail?: string;

  constructor(code: string, fields: { tool?: string; detail?: string } = {}) {
    super(fields.detail ? `${code}: ${fields.detail}` : code);
    this.name = 'AiCliError';
    this.code = code;
    if (fields.tool !== undefined) this.tool = fields.tool;
    if (fields.detail !== undefined) this.detail = fields.detail;
  }
}

function asText(value: unknown): string {
  if (value instanceof Error) return value.message;
  if (typeof value === 'string') return value;
  if (typeof value === 'object' && value !== null) {
    try {
      return JSON.stringify(value);
    } catch {
      return String(value);
    }
  }
  return String(value);
}

/** Any failure value as an `AiCliError`; what is not one of ours is "unexpected". */
export function toAiCliError(failure: unknown): AiCliError {
  if (failure instanceof AiCliError) return failure;
  if (typeof failure === 'object' && failure !== null && isCode((failure as { code?: unknown }).code)) {
    const record = failure as { code: AiCliErrorCode; tool?: unknown; detail?: unknown };
    return new AiCliError(record.code, {
      ...(typeof record.tool === 'string' ? { tool: record.tool } : {}),
      detail: typeof record.detail === 'string' ? record.detail : '',
    });
  }
  return new AiCliError('unexpected', { detail: asText(failure) });
}
