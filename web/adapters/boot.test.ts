import { describe, expect, it } from 'vitest';
import { boot, stageFromAddress } from './boot';
import { compose } from './compose';
import { pageLetters } from '../views';

describe('the stage named in the address', () => {
  it.each([
    ['?stage=check', 'check'],
    ['?stage=press&x=1', 'press'],
    ['?stage=Check', null],
    ['?stage=art', null],
    ['?stage=', null],
    ['', null],
  ])('%j opens %j', (search, stage) => {
    expect(stageFromAddress(search)).toBe(stage);
  });
});

describe('composition', () => {
  it('runs in the browser on the in-memory record with no store path or art', async () => {
    const scope = {};
    const { studio, appUpdate } = compose(scope);
    expect(Object.keys(scope)).toEqual([]);
    const state = studio.state.getState();
    expect(state.runtime).toBe('browser');
    expect(state.storePath).toBeNull();
    await studio.init();
    expect(studio.state.getState().artAvailable).toBe(false);
    expect(appUpdate.state.getState().mode).toBe('none');
    appUpdate.start()();
  });

  it('stops without a root element to draw into', () => {
    expect(() => boot('?stage=check', null)).toThrow(/^#root が無い$/);
  });

  it('runs on the desktop when the host bridge is present and asks it for the record', async () => {
    const calls: string[] = [];
    const bridge = {
      invoke: async (cmd: string) => {
        calls.push(cmd);
        if (cmd === 'morv_store_path') return '/data/events.sqlite3';
        if (cmd === 'morv_events_load') return [];
        if (cmd === 'morv_art_available') return true;
        if (cmd === 'app_version') return '0.1.2';
        throw new Error(`unexpected ${cmd}`);
      },
    };
    const { studio, appUpdate } = compose({ __MORV_BRIDGE__: bridge });
    expect(studio.state.getState().runtime).toBe('desktop');
    await studio.init();
    const state = studio.state.getState();
    expect(state.storePath).toBe('/data/events.sqlite3');
    expect(state.artAvailable).toBe(true);
    expect(calls).toEqual(expect.arrayContaining(['morv_store_path', 'morv_events_load', 'morv_art_available']));
    expect(state.error).toBeNull();
    const stop = appUpdate.start();
    await new Promise((r) => setTimeout(r, 0));
    expect(appUpdate.state.getState().version).toBe('0.1.2');
    stop();
  });

  it('offers the host a flush that records the line being typed through the bridge', async () => {
    const appended: unknown[] = [];
    const bridge = {
      invoke: async (cmd: string, args: { events?: unknown[] }) => {
        if (cmd === 'morv_events_append') appended.push(...args.events!);
        return null;
      },
    };
    const scope: Record<string, unknown> = { __MORV_BRIDGE__: bridge };
    const { studio } = compose(scope);
    const [letter] = pageLetters(studio.state.getState().nemu.pages[0]);
    studio.holdDraft({ ref: letter.ref, text: `${letter.text}!` });
    await (scope.__MORV_FLUSH__ as () => Promise<void>)();
    expect(appended).toMatchObject([{ type: 'speech_written', payload: { text: `${letter.text}!` } }]);
  });
});
