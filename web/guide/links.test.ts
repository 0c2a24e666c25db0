import { describe, expect, it } from 'vitest';
import { appLinkSlug, slugOf } from './links';

describe('in-app links', () => {
  it.each<[string, string]>([
    ['0190abcd-ef01-7abc-8def-0123456789ab', 'm-0190abcd-ef01-7abc-8def-0123456789ab'],
    ['0190ABCD-EF01', 'm-0190abcd-ef01'],
    ['a b/c_d.é', 'm-a-b-c-d--'],
  ])('the slug of %j is %j', (id, slug) => expect(slugOf(id)).toBe(slug));

  it.each<[string, string | undefined, string, string | null]>([
    ['a hand-off', 'handoff', 'morv:handoff/m-0190-ab', 'm-0190-ab'],
    ['the default path', undefined, 'morv:feature/lettering', 'lettering'],
    ['another path', 'handoff', 'morv:feature/m-1', null],
    ['no slug', 'handoff', 'morv:handoff/', null],
    ['a bare link', 'handoff', 'morv:handoff', null],
    ['an upper-case slug', 'handoff', 'morv:handoff/M-1', null],
    ['a slug starting with a digit', 'handoff', 'morv:handoff/1m', null],
    ['a nested path', 'handoff', 'morv:handoff/m-1/x', null],
    ['another scheme', 'handoff', 'https://example.org/handoff/m-1', null],
  ])('%s', (_name, path, address, slug) => {
    expect(appLinkSlug({ scheme: 'morv', path }, address)).toBe(slug);
  });
});
