import { describe, expect, it } from 'vitest';
import { InvalidEventError } from './errors';
import { checkBatch, showValue, validateEvent } from './validate';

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
// A Proxy whose every read throws, and a revoked one that refuses every operation.
const throwing = new Proxy({}, { get() { throw new Error('boom'); } });
const revoked = (() => {
  const r = Proxy.revocable({}, {});
  r.revoke();
  return r.proxy;
})();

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

  it('reports each field whose read throws, never throwing itself', () => {
    expect(validateEvent(throwing)).toEqual(
      ['id', 'workId', 'context', 'type', 'schemaVersion', 'at', 'causationId', 'actor', 'payload'].map(
        (key) => `${key} が読めない: boom`,
      ),
    );
    expect(validateEvent(revoked)).toHaveLength(9);
  });

  it.each<[string, unknown]>([
    ['an actor whose reads throw', throwing],
    ['a revoked actor', revoked],
  ])('shows %s without throwing', (_name, actor) => {
    expect(validateEvent({ ...valid, actor })).toEqual(['actor が user / ai(model) でない: （読めない object）']);
  });

  it('shows every value as some text', () => {
    expect([throwing, revoked, Symbol('s'), undefined].map(showValue)).toEqual([
      '（読めない object）',
      '（読めない object）',
      'Symbol(s)',
      'undefined',
    ]);
  });

  // The desktop host reads texts as UTF-8 and the version as a signed 64-bit
  // integer; what it cannot read must be refused here, naming where it is.
  it.each<[string, Record<string, unknown>, string[]]>([
    ['a payload text with a lone high surrogate', { ...valid, payload: { title: 'ab\ud83d' } },
      ['payload.title に対のないサロゲートがある: "ab\\ud83d"']],
    ['a lone low surrogate in a list', { ...valid, payload: { panels: ['p1-1', '\udc00x'] } },
      ['payload.panels[1] に対のないサロゲートがある: "\\udc00x"']],
    ['a pair in the wrong order', { ...valid, payload: [['\ude00\ud83d']] },
      ['payload[0][0] に対のないサロゲートがある: "\\ude00\\ud83d"']],
    ['a key with a lone surrogate', { ...valid, payload: { a: { ['k\ud800']: 1 } } },
      ['payload.a のキーに対のないサロゲートがある: "k\\ud800"']],
    ['a key that is not a name', { ...valid, payload: { 'a b': { 'ü-1': 'x\udbff' } } },
      ['payload["a b"]["ü-1"] に対のないサロゲートがある: "x\\udbff"']],
    ['the payload itself', { ...valid, payload: '\ud83d' }, ['payload に対のないサロゲートがある: "\\ud83d"']],
    ['an AI model', { ...valid, actor: { kind: 'ai', model: 'codex\ud83d' } },
      ['actor.model に対のないサロゲートがある: "codex\\ud83d"']],
    ['a whole pair', { ...valid, payload: { title: '😀 見開き', list: ['\ud83d\ude00'] } }, []],
    ['schemaVersion 2^63', { ...valid, schemaVersion: 2 ** 63 }, ['schemaVersion が 64 bit 整数に収まらない: 9223372036854776000']],
    ['schemaVersion 1e21', { ...valid, schemaVersion: 1e21 }, ['schemaVersion が 64 bit 整数に収まらない: 1e+21']],
    ['schemaVersion just below 2^63', { ...valid, schemaVersion: 2 ** 63 - 1024 }, []],
  ])('refuses what the host cannot read: %s', (_name, event, problems) => {
    expect(validateEvent(event)).toEqual(problems);
  });
});

describe('checkBatch', () => {
  const problemsOf = (events: unknown) => {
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

  it.each<[string, unknown, string]>([
    ['null', null, 'null'],
    ['a text', 'abc', '"abc"'],
    ['a list-like record', { length: 1, 0: valid }, '{"0":{"id":"0190a0b0-c0d0-7e0f-8a1b-000000000001"'],
    ['a revoked proxy', revoked, '（読めない object）'],
  ])('refuses a batch that is %s with one problem instead of throwing', (_name, value, shown) => {
    const problems = problemsOf(value);
    expect(problems).toHaveLength(1);
    expect(problems[0].startsWith(`バッチがリストでない: ${shown}`)).toBe(true);
  });

  it('never throws on events whose reads throw', () => {
    expect(problemsOf([valid, throwing, revoked])).toHaveLength(18);
  });

  it('builds one message with every problem on its own line', () => {
    expect(() => checkBatch([{ ...valid, context: 'X' }, valid])).toThrow(
      `イベントの外枠が壊れている:\n  [0] context が kebab-case でない: "X"\n  [1] 同じバッチに id が2回ある: ${ID(1)}`,
    );
  });
});
