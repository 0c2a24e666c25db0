// The real window lives on after art runs the author worked through: each
// round asks for art from the stand-in agent, switches works while it runs,
// takes the answer and leaves the window idle. Rounds run side by side on one
// display, each in its own home.
// Usage: node art_switch_test.mjs <probe binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`>
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { desktopSession, probeResult, runLive, studioEnvironment } from './live.mjs';

const [probeBin, scripts, standInDir] = process.argv.slice(2);
const session = desktopSession('morv-art-switch-');
// Enough rounds that the crash this guards against (about one round in two before it was
// fixed) cannot hide; all side by side, since a round mostly waits.
const ROUNDS = Number(process.env.MORV_ROUNDS ?? 6);
// Idle time after the answers: WebKit drops an idle script context after ten seconds.
const LINGER_MS = 16000;
// Each run outlasts two of WebKit's idle script contexts (see art_switch_run.js).
const AGENT_SECONDS = 25;

async function round(name) {
  const env = studioEnvironment(session.display, join(session.root, name),
    { agent: standInDir, MORV_CODEX_SECONDS: String(AGENT_SECONDS) });
  const result = await runLive(probeBin, [join(scripts, 'art_switch_run.js'), String(LINGER_MS)], env, () => {}, 180000);
  const out = probeResult(result, name);
  assert.equal(out.away.length, 3, `${name}: not every switch came while the agent ran`);
  for (const load of [...out.away, ...out.back, ...out.after]) assert.deepEqual(load, { resolved: [] }, name);
  assert.equal(out.generated.length, 2, name);
  for (const generated of out.generated) {
    assert.equal(generated.resolved?.ok, 'true', `${name}: ${JSON.stringify(generated)}`);
    assert.match(generated.resolved.sha256, /^[0-9a-f]{64}$/);
  }
}

describe('art_switch', { concurrency: true }, () => {
  for (let i = 0; i < ROUNDS; i += 1) {
    it(`round-${i}: art run with switches, then idle`, () => round(`round-${i}`));
  }
});
