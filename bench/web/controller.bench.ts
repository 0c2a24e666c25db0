// One letter move through the studio controller on the compiled works: the
// edit, its event in the in-memory record and the whole-work re-check, from
// the call until the new work is in the state. Target: one frame (16 ms).
import { factory, MemoryEventStore } from '../../web/events';
import { createStore } from '../../web/kit';
import type { LetterRef } from '../../web/lettering';
import { createStudio } from '../../web/studio';
import { laidOutWorks } from '../../web/works';
import type { ImageGenerator } from '../../web/art';
import { quantileColumns, quantiles } from './stats';

const FRAME_MS = 16;
const ROUNDS = 300;

const noArt: ImageGenerator = {
  generate: async () => ({ ok: false, kind: 'unavailable', said: '', limitPercent: null }),
  read: async () => null,
  available: async () => false,
};

async function bench(workId: string) {
  const studio = createStudio({ store: new MemoryEventStore(), factory: factory(), createStore, runtime: 'browser', imageGen: noArt });
  await studio.selectWork(workId);
  const work = studio.state.getState().nemu;
  const refs: LetterRef[] = work.pages.flatMap((page) =>
    page.panels.flatMap((panel) => (panel.balloons ?? []).map((_, index) => ({ pageNo: page.page, label: panel.label, kind: 'balloon', index }))),
  );
  const samples: number[] = [];
  for (let r = 0; r < ROUNDS + 30; r++) {
    const ref = refs[r % refs.length];
    const at = [0.3 + (r % 7) * 0.05, 0.3 + (r % 5) * 0.06] as const;
    const t0 = performance.now();
    await studio.changeLetter(ref, { kind: 'place', at });
    // The first rounds warm the JIT, as a running studio is warm.
    if (r >= 30) samples.push(performance.now() - t0);
  }
  const { error, events } = studio.state.getState();
  if (error !== null || events.length !== ROUNDS + 30) throw new Error(`moves did not all land: ${error}`);
  return { title: work.meta.title, letters: refs.length, q: quantiles(samples) };
}

async function main() {
  console.log(`controller: letter move + event + re-check, ${ROUNDS} moves per work (ms: median, p95, max)`);
  let over = false;
  for (const work of laidOutWorks()) {
    const { title, letters, q } = await bench(work.id);
    const ok = q.p95 <= FRAME_MS;
    over ||= !ok;
    console.log(`${`changeLetter place, ${title} (${letters} balloons)`.padEnd(44)}${quantileColumns(q)}  ≤ ${FRAME_MS} ms  ${ok ? 'ok' : 'OVER'}`);
  }
  process.exitCode = over ? 1 : 0;
}

void main();
