// A stand-in for the host's bridge: records calls, answers from a table.
import type { Bridge } from './bridge';

export interface FakeBridge extends Bridge {
  readonly calls: [string, object][];
}

/** `answer` gives the value to resolve with, or throws the value to reject with. */
export function fakeBridge(answer: (cmd: string, args: object) => unknown): FakeBridge {
  const calls: [string, object][] = [];
  return {
    calls,
    invoke: async (cmd, args) => {
      calls.push([cmd, args]);
      return answer(cmd, args);
    },
  };
}

export const rejecting = (value: unknown) => () => {
  throw value;
};
