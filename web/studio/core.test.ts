import { describe, expect, it } from 'vitest';
import { authorActor, DuplicateEventError, factory, makeEvent } from '../events';
import { mergeById, messageOf } from './core';
import { harness, WORK_A, WORK_B } from '../testing/studio';

describe('messageOf', () => {
  it.each([
    ['an error', new DuplicateEventError(['x']), '既にある id のイベントを追記しようとした: x'],
    ['a text', 'plain words', 'plain words'],
    ['a record with a message', { message: 'from the bridge' }, 'from the bridge'],
    ['any other record', { kind: 'odd' }, '{"kind":"odd"}'],
    ['a number', 42, '42'],
    ['nothing', undefined, 'undefined'],
  ])('gives the text of %s', (_name, failure, text) => expect(messageOf(failure)).toBe(text));
});

describe('mergeById', () => {
  it('keeps the loaded order, then what the load did not see', () => {
    const ids = factory();
    const [a, b, c] = [1, 2, 3].map(() =>
      makeEvent(ids, { workId: WORK_A, context: 'check', type: 't', actor: authorActor, payload: null }),
    );
    expect(mergeById([a, b], [c, b]).map((e) => e.id)).toEqual([a.id, b.id, c.id]);
  });
});

describe('no action throws to a view', () => {
  it('a store that throws at once still ends in the error line', async () => {
    const { studio, s, store } = harness({
      storePath: () => {
        throw new Error('no path at all');
      },
    });
    store.append = () => {
      throw new Error('sync append');
    };
    store.load = () => {
      throw new Error('sync load');
    };
    await expect(studio.init()).resolves.toBeUndefined();
    expect(s().error).toBe('記録を読めませんでした: sync load');
    await expect(studio.exportPress()).resolves.toBeUndefined();
    expect(s().error).toBe('記録できませんでした: sync append');
    await expect(studio.selectWork(WORK_B)).resolves.toBeUndefined();
    expect(s().nemu.id).toBe(WORK_B);
  });

  it('a language saver that throws does not stop the switch', () => {
    const { studio, s } = harness({
      saveLang: () => {
        throw new Error('storage full');
      },
    });
    studio.setLang('en');
    expect(s().lang).toBe('en');
  });
});
