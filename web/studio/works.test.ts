import { describe, expect, it } from 'vitest';
import { createStore } from '../kit';
import { factory, MemoryEventStore } from '../events';
import { laidOutWorks } from '../works';
import { createStudio } from './controller';
import { HeldImageGen } from '../testing/studio';

const studio = () =>
  createStudio({ store: new MemoryEventStore(), factory: factory(), createStore, runtime: 'browser', imageGen: new HeldImageGen() });

describe('the compiled works in the controller', () => {
  it('opens on a fresh layout of the first work that checks clean', () => {
    const { state } = studio();
    const [first] = laidOutWorks();
    expect(state.getState().nemu).not.toBe(first);
    expect(state.getState().nemu).toEqual(first);
    expect(state.getState().report.total).toBe(0);
  });

  it('switches to the second work and back to the first', async () => {
    const s = studio();
    const [first, second] = laidOutWorks();
    await s.selectWork(first.id);
    expect(s.state.getState().nemu).not.toBe(first);
    await s.selectWork(second.id);
    expect(s.state.getState().nemu).toBe(second);
    await s.selectWork(first.id);
    expect(s.state.getState().nemu).toBe(first);
  });

  it('a move on p1-2 of the first work re-checks the edited work', async () => {
    const s = studio();
    const before = s.state.getState().report;
    await s.changeLetter({ pageNo: 1, label: 'p1-2', kind: 'balloon', index: 0 }, { kind: 'place', at: [0.5, 0.5] });
    expect(s.state.getState().report).not.toBe(before);
    expect(s.state.getState().events.map((e) => e.type)).toEqual(['letter_placed']);
  });
});
