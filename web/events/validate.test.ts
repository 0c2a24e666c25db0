import { describe, expect, it } from 'vitest';
import { InvalidEventError } from './errors';
import { checkBatch, validateEvent } from './validate';

const ID = (n: number) => `0190a0b0-c0d0-7e0f-8a1b-${String(n).padStart(12, '0')}`;
const valid = {
  id: ID(1),
  workId: ID(100),
  context: 'check',
  type: 'issue_dismissed',
  schemaVersion: 1,
  at: '2024-05-01T10:00:00.000Z',
  actor: { kind: 'user' },
  payload: { pageNo: 1, code: 'panels-too-few', panels: ['p1-1'], why: '' },
};
const without = (key: string) => Object.fromEntries(Object.entries(valid).filter(([k]) => k !== key));
const cyclic: Record<string, unknown> = { a: 1 };
cyclic.self = cyclic;

describe('validateEvent', () => {
  it('accepts a well-formed event', () => expect(validateEvent(valid)).toEqual([]));

  it.each<[string, Record<string, unknown>, string[]]>([
    ['upper-case id', { ...valid, id: ID(1).toUpperCase() }, [`id が uuid v7 でない: "${ID(1).toUpperCase()}"`]],
    ['missing workId', without('workId'), ['workId が uuid v7 でない: undefined']],
    ['missing context', without('context'), ['context が kebab-case でない: undefined']],
    ['context Check', { ...valid, context: 'Check' }, ['context が kebab-case でない: "Check"']],
    ['context check_x', { ...valid, context: 'check_x' }, ['context が kebab-case でない: "check_x"']],
    ['context press-sheet', { ...valid, context: 'press-sheet' }, []],
    ['type issue-accepted', { ...valid, type: 'issue-accepted' }, ['type が snake_case でない: "issue-accepted"']],
    ['type issue_accepted', { ...valid, type: 'issue_accepted' }, []],
    ['schemaVersion "1"', { ...valid, schemaVersion: '1' }, ['schemaVersion が 1 以上の整数でない: "1"']],
    ['schemaVersion 0', { ...valid, schemaVersion: 0 }, ['schemaVersion が 1 以上の整数でない: 0']],
    ['schemaVersion 1.5', { ...valid, schemaVersion: 1.5 }, ['schemaVersion が 1 以上の整数でない: 1.5']],
    ['schemaVersion 2', { ...valid, schemaVersion: 2 }, []],
    ['at with offset', { ...valid, at: '2024-05-01T10:00:00+09:00' }, ['at が ISO 8601 UTC でない: "2024-05-01T10:00:00+09:00"']],
    ['at on February 30', { ...valid, at: '2024-02-30T10:00:00Z' }, ['at が ISO 8601 UTC でない: "2024-02-30T10:00:00Z"']],
    ['causationId null', { ...valid, causationId: null }, ['causationId が uuid v7 でない: null']],
    ['causationId text', { ...valid, causationId: 'x' }, ['causationId が uuid v7 でない: "x"']],
    ['causationId v7', { ...valid, causationId: ID(2) }, []],
    ['AI with a space for model', { ...valid, actor: { kind: 'ai', model: ' ' } }, []],
    ['user carrying a model', { ...valid, actor: { kind: 'user', model: 'codex' } }, []],
    ['AI without model', { ...valid, actor: { kind: 'ai' } }, ['actor が user / ai(model) でない: {"kind":"ai"}']],
    ['missing actor', without('actor'), ['actor が user / ai(model) でない: undefined']],
    ['missing payload', without('payload'), ['payload が無い']],
    ['payload null', { ...valid, payload: null }, []],
    ['payload negative zero', { ...valid, payload: -0 }, []],
  ])('%s', (_name, event, problems) => expect(validateEvent(event)).toEqual(problems));

  const roundTrip = 'payload が JSON の往復で変わる（Date / NaN / undefined / Map などが入っている）';
  it.each<[string, unknown]>([
    ['a date', { when: new Date(0) }],
    ['not-a-number', { n: Number.NaN }],
    ['infinity', [Number.POSITIVE_INFINITY]],
    ['an absent member', { a: undefined }],
    ['a hole in a list', [1, , 3]],
    ['a map', new Map([['a', 1]])],
    ['a set inside', { s: new Set([1]) }],
    ['a class instance', new (class Box { v = 1; })()],
  ])('payload with %s changes in a round trip', (_name, payload) => {
    expect(validateEvent({ ...valid, payload })).toEqual([roundTrip]);
  });

  it.each<[string, unknown, RegExp]>([
    ['a cycle', cyclic, /^payload が JSON にできない: .+/],
    ['a BigInt', { n: 10n }, /^payload が JSON にできない: .+/],
    ['a function', () => 1, /^payload が JSON にできない（undefined になる）$/],
  ])('payload with %s is a problem, never an exception', (_name, payload, text) => {
    const problems = validateEvent({ ...valid, payload });
    expect(problems).toHaveLength(1);
    expect(problems[0]).toMatch(text);
  });

  it('shows a value the writer cannot write without throwing', () => {
    expect(validateEvent({ ...valid, id: 5n, context: cyclic })).toEqual([
      'id が uuid v7 でない: 5',
      'context が kebab-case でない: [object Object]',
    ]);
  });

  it('lists several faults in check order', () => {
    const broken = { ...valid, id: 'a', type: 'X', at: 'now', actor: null, payload: undefined };
    expect(validateEvent(broken)).toEqual([
      'id が uuid v7 でない: "a"',
      'type が snake_case でない: "X"',
      'at が ISO 8601 UTC でない: "now"',
      'actor が user / ai(model) でない: null',
      'payload が無い',
    ]);
  });

  it.each([null, 'event', 42])('treats %o as an event with every field absent', (value) => {
    expect(validateEvent(value)).toHaveLength(8);
  });
});

describe('checkBatch', () => {
  const problemsOf = (events: unknown[]) => {
    try {
      checkBatch(events);
      return [];
    } catch (error) {
      expect(error).toBeInstanceOf(InvalidEventError);
      return (error as InvalidEventError).problems;
    }
  };

  it('passes an empty batch and a clean one', () => {
    expect(problemsOf([])).toEqual([]);
    expect(problemsOf([valid, { ...valid, id: ID(2) }])).toEqual([]);
  });

  it('prefixes problems with the index, event 0 before event 1', () => {
    expect(problemsOf([{ ...valid, context: 'X' }, { ...valid, id: ID(2), at: 'x' }])).toEqual([
      '[0] context が kebab-case でない: "X"',
      '[1] at が ISO 8601 UTC でない: "x"',
    ]);
  });

  it('reports a repeated id after the event’s own problems', () => {
    const events = [valid, { ...valid, id: ID(2) }, { ...valid, type: 'Bad' }];
    expect(problemsOf(events)).toEqual(['[2] type が snake_case でない: "Bad"', `[2] 同じバッチに id が2回ある: ${ID(1)}`]);
  });

  it('reports each later use of one id', () => {
    expect(problemsOf([valid, valid, valid])).toEqual([
      `[1] 同じバッチに id が2回ある: ${ID(1)}`,
      `[2] 同じバッチに id が2回ある: ${ID(1)}`,
    ]);
  });

  it('builds one message with every problem on its own line', () => {
    expect(() => checkBatch([{ ...valid, context: 'X' }, valid])).toThrow(
      `イベントの外枠が壊れている:\n  [0] context が kebab-case でない: "X"\n  [1] 同じバッチに id が2回ある: ${ID(1)}`,
    );
  });
});
