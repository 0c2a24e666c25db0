// Whether art can be made here. Yes and no are final; a check that ran out of
// time is no answer, so it is asked again when the author opens the art pane
// or asks for art: one check at a time, and none sooner than ART_RECHECK_MS
// after the last answer, so a busy machine is not kept busier.
import type { StudioCore } from './core';

export const ART_RECHECK_MS = 5000;

export function createAvailability(core: StudioCore) {
  let asking = false;
  let answeredAt = Number.NEGATIVE_INFINITY;
  const nowMs = () => Date.parse(core.deps.factory.now());

  async function check(): Promise<void> {
    asking = true;
    try {
      const answer = await core.deps.imageGen.available();
      core.change(() => ({ artAvailable: answer === null ? null : answer === true, artSilent: answer === null }));
    } finally {
      asking = false;
      answeredAt = nowMs();
    }
  }

  async function checkAgain(): Promise<void> {
    if (!core.get().artSilent || asking || nowMs() - answeredAt < ART_RECHECK_MS) return;
    await check();
  }

  return { check, checkAgain };
}
