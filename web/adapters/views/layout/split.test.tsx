import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { aiActor, authorActor, factory, makeEvent, splitStats, type Actor } from '../../../events';
import { harness, WORK_A, WORK_B } from '../../../testing/studio';
import { WorkHeader } from './WorkHeader';

// Counts the folds while keeping the real one.
vi.mock('../../../events', async (original) => {
  const actual = await original<typeof import('../../../events')>();
  return { ...actual, splitStats: vi.fn(actual.splitStats) };
});

describe('the header split of a large record', () => {
  it('is counted once per change of the events, never per redraw', async () => {
    const h = harness();
    const ids = factory();
    const actors: Actor[] = [authorActor, authorActor, aiActor('m')];
    await h.store.memory.append(
      actors.map((actor) => makeEvent(ids, { workId: WORK_A, context: 'check', type: 't', actor, payload: null })),
    );
    await h.studio.init();
    const folds = vi.mocked(splitStats);
    const share = () => /<span class="muted">([^<]*)<\/span>/.exec(
      renderToStaticMarkup(<WorkHeader state={h.s()} actions={h.studio} />),
    )?.[1];
    folds.mockClear();

    expect(share()).toBe('人 67%（3件）');
    h.studio.setLang('en');
    expect(share()).toBe('Human 67% — 3 in the record');
    h.studio.selectStage('check');
    h.studio.toggleChat();
    expect(share()).toBe('Human 67% — 3 in the record');
    expect(folds).not.toHaveBeenCalled();

    await h.studio.exportPress();
    expect(share()).toBe('Human 75% — 4 in the record');
    expect(share()).toBe('Human 75% — 4 in the record');
    expect(folds).toHaveBeenCalledTimes(1);

    await h.studio.selectWork(WORK_B);
    expect(share()).toBe('nothing recorded');
  });
});
