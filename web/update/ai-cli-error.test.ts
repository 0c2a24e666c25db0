import { describe, expect, it } from 'vitest';
import { AiCliError, toAiCliError } from './ai-cli-error';

describe('toAiCliError', () => {
  it('passes an AiCliError through unchanged', () => {
    const error = new AiCliError('stopped', { tool: 'codex', detail: 'x' });
    expect(toAiCliError(error)).toBe(error);
  });

  it.each<[string, unknown, { code: string; detail: string; message: string; tool?: string }]>([
    ['a busy record without detail', { code: 'busy' }, { code: 'busy', detail: '', message: 'busy' }],
    [
      'a record with tool and detail',
      { code: 'cli_missing', tool: 'codex', detail: 'not on PATH' },
      { code: 'cli_missing', tool: 'codex', detail: 'not on PATH', message: 'cli_missing: not on PATH' },
    ],
    ['a failure text', '署名が合わない', { code: 'unexpected', detail: '署名が合わない', message: 'unexpected: 署名が合わない' }],
    ['a plain error', new Error('no update'), { code: 'unexpected', detail: 'no update', message: 'unexpected: no update' }],
    ['a record with an unknown code', { code: 'nope' }, { code: 'unexpected', detail: '{"code":"nope"}', message: 'unexpected: {"code":"nope"}' }],
    ['a number', 42, { code: 'unexpected', detail: '42', message: 'unexpected: 42' }],
  ])('%s', (_name, failure, expected) => {
    const error = toAiCliError(failure);
    expect(error).toBeInstanceOf(AiCliError);
    expect(error.name).toBe('AiCliError');
    expect({ code: error.code, detail: error.detail, message: error.message, tool: error.tool }).toEqual({
      tool: undefined,
      ...expected,
    });
  });
});
