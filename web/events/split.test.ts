import { describe, expect, it } from 'vitest';
import { aiActor, authorActor, type Actor } from './actor';
import { humanPercent, splitStats } from './split';

const row = (actor: Actor, context = 'check', at = '2024-05-01T10:00:00Z') => ({ actor, context, at });
const codex = aiActor('codex');

describe('splitStats', () => {
  it('is all zeros and empty for no events', () => {
    const stats = splitStats([]);
    expect(stats.overall).toEqual({ user: 0, ai: 0, total: 0, userRatio: 0 });
    expect([stats.byContext.size, stats.models.length, stats.actors.length]).toEqual([0, 0, 0]);
  });

  it('counts 3 author events and 1 of codex', () => {
    const stats = splitStats([row(authorActor), row(codex), row(authorActor), row(authorActor)]);
    expect(stats.overall).toEqual({ user: 3, ai: 1, total: 4, userRatio: 0.75 });
    expect(stats.models).toEqual(['codex']);
    expect(stats.actors.map((a) => [a.key, a.count])).toEqual([['user', 3], ['ai:codex', 1]]);
    expect(stats.actors[1].actor).toEqual(codex);
  });

  it('orders actors of equal count by key', () => {
    const stats = splitStats([row(authorActor), row(aiActor('gpt-5-codex')), row(codex)]);
    expect(stats.actors.map((a) => a.key)).toEqual(['ai:codex', 'ai:gpt-5-codex', 'user']);
    expect(stats.models).toEqual(['codex', 'gpt-5-codex']);
  });

  it('sorts contexts overall but keeps first occurrence per actor, even for awkward names', () => {
    const contexts = ['lettering', 'check', '__proto__', 'art', '123', 'check', 'constructor'];
    const stats = splitStats(contexts.map((c, i) => row(i % 2 ? codex : authorActor, c)));
    expect([...stats.byContext.keys()]).toEqual(['123', '__proto__', 'art', 'check', 'constructor', 'lettering']);
    expect(stats.byContext.get('check')).toEqual({ user: 0, ai: 2, total: 2, userRatio: 0 });
    expect(stats.byContext.get('__proto__')).toEqual({ user: 1, ai: 0, total: 1, userRatio: 1 });
    const author = stats.actors.find((a) => a.key === 'user')!;
    expect([...author.byContext]).toEqual([['lettering', 1], ['__proto__', 1], ['123', 1], ['constructor', 1]]);
  });

  it('keeps models named like object keys apart', () => {
    const stats = splitStats([row(aiActor('__proto__')), row(aiActor('123')), row(aiActor('123'))]);
    expect(stats.models).toEqual(['123', '__proto__']);
    expect(stats.actors.map((a) => [a.key, a.count])).toEqual([['ai:123', 2], ['ai:__proto__', 1]]);
  });

  it('takes first and last times by text order', () => {
    const times = ['2024-05-01T10:00:00Z', '2024-05-01T10:00:00.500Z', '2024-05-01T11:00:00Z', '2024-05-01T09:00:00Z'];
    const [author] = splitStats(times.map((at) => row(authorActor, 'check', at))).actors;
    expect([author.firstAt, author.lastAt]).toEqual(['2024-05-01T09:00:00Z', '2024-05-01T11:00:00Z']);
    const [pair] = splitStats(times.slice(0, 2).map((at) => row(authorActor, 'check', at))).actors;
    expect(pair.firstAt).toBe('2024-05-01T10:00:00.500Z');
  });
});

describe('humanPercent', () => {
  it.each([
    [0, 0, 0],
    [1, 8, 13],
    [29, 200, 15],
    [1, 200, 1],
    [1, 3, 33],
    [2, 3, 67],
    [5, 5, 100],
  ])('%i of %i → %i', (user, total, percent) => expect(humanPercent({ user, total })).toBe(percent));
});
