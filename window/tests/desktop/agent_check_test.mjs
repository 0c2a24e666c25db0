// The real window under Xvfb, with the stand-in agent first on PATH: an agent
// whose first `codex --version` takes 8 s, longer than the check waits, and
// one whose `--version` fails. Neither window shows the browser's text that
// sends the author to the app; the slow one is checked again and found. The
// two windows run side by side.
// Usage: node agent_check_test.mjs <probe binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`>
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { desktopSession, probeResult, runLive, studioEnvironment } from './live.mjs';

const [probeBin, scripts, standInDir] = process.argv.slice(2);
const session = desktopSession('morv-agent-check-');
// What the browser says (it has no agent): never in the desktop window.
const BROWSER_TEXT = /アプリ（|start\.sh/;

async function pane(name, scenario) {
  const home = join(session.root, name);
  const dump = join(home, 'dump');
  mkdirSync(dump, { recursive: true });
  const env = studioEnvironment(session.display, home,
    { agent: standInDir, MORV_CODEX_SCENARIO: scenario, MORV_CODEX_DUMP: dump });
  const result = await runLive(probeBin, [join(scripts, 'agent_check_run.js')], env, () => {}, 120000);
  const starts = join(dump, 'version-starts');
  return { out: probeResult(result, name),
    starts: existsSync(starts) ? readFileSync(starts, 'utf8').split('\n').filter(Boolean).length : 0 };
}

describe('agent_check', { concurrency: true }, () => {
  it('an agent that answers late: the pane says codex is not answering, then checks again and finds it', async () => {
    const { out, starts } = await pane('late', 'version-late-once');
    assert.match(out.first.notice ?? '', /^Codex CLI が応答しません（codex --version が/, JSON.stringify(out));
    assert.doesNotMatch(out.first.notice, BROWSER_TEXT);
    assert.equal(out.first.disabled, 0, 'a check without an answer closes no ask');
    assert.deepEqual(out.soon, out.first, 'opened again at once');
    assert.deepEqual(out.later, { notice: null, asks: out.first.asks, disabled: 0 }, 'opened again a few seconds on');
    assert.equal(starts, 2, 'the first check and one more');
  });

  it('an agent whose --version fails: the pane names codex and what to do, every ask closed', async () => {
    const { out } = await pane('fails', 'version-fails');
    assert.match(out.first.notice ?? '', /^Codex CLI を使えません（codex --version が/, JSON.stringify(out));
    assert.doesNotMatch(out.first.notice, BROWSER_TEXT);
    assert.equal(out.first.disabled, out.first.asks);
    assert.ok(out.first.asks > 0);
  });
});
