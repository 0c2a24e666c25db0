import { describe, expect, it } from 'vitest';
import { actorFromKey, actorKey, aiActor, authorActor, isActor } from './actor';

describe('actor keys', () => {
  it.each([
    [authorActor, 'user'],
    [aiActor('codex'), 'ai:codex'],
    [aiActor('gpt-5-codex'), 'ai:gpt-5-codex'],
  ])('%o ⇄ %s', (actor, key) => {
    expect(actorKey(actor)).toBe(key);
    expect(actorFromKey(key)).toEqual(actor);
  });

  it('reads an unprefixed key as an AI with the rest of it, which then fails the check', () => {
    expect(actorFromKey('xyz')).toEqual({ kind: 'ai', model: '' });
    expect(isActor(actorFromKey('xyz'))).toBe(false);
  });
});

describe('isActor', () => {
  it.each([
    [{ kind: 'user' }, true],
    [{ kind: 'user', model: 'codex' }, true],
    [{ kind: 'ai', model: 'codex' }, true],
    [{ kind: 'ai', model: ' ' }, true],
    [{ kind: 'ai', model: '' }, false],
    [{ kind: 'ai' }, false],
    [{ kind: 'ai', model: 5 }, false],
    [{ kind: 'bot' }, false],
    ['user', false],
    [null, false],
    [undefined, false],
  ])('%o → %s', (value, ok) => expect(isActor(value)).toBe(ok));
});
