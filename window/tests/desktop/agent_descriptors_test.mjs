// The agent that the real window starts gets exactly its three standard
// streams, whatever WebKit and the toolkit opened in the host: on a fresh
// start, and in the program that a restart runs in place of the first one
// (which inherits what the first one left open). The stand-in agent writes a
// line of its open descriptors for each start, the probe `--version` too.
// Usage: node agent_descriptors_test.mjs <probe binary> <folder of probe scripts>
//        <folder holding the stand-in agent `codex`>
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { desktopSession, finished, probeResult, startProgram, studioEnvironment, waitFor } from './live.mjs';

const [probeBin, scripts, standInDir] = process.argv.slice(2);
const session = desktopSession('morv-agent-fds-');

// A home of its own, the stand-in first on PATH, listing its descriptors into `dump`.
function environment(home, dump) {
  return studioEnvironment(session.display, home,
    { agent: standInDir, MORV_CODEX_SCENARIO: 'list-fds', MORV_CODEX_DUMP: dump });
}

// The lines the stand-in wrote to `file`, one for each start.
function starts(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
}

describe('agent_descriptors', () => {
  it('a fresh start hands the agent and its probe only descriptors 0, 1 and 2', async () => {
    const home = join(session.root, 'fresh');
    const dump = join(session.root, 'fresh-dump');
    mkdirSync(dump, { recursive: true });
    const app = startProgram(probeBin, [join(scripts, 'art_run.js')], environment(home, dump), 120000);
    const out = probeResult(await finished(app));
    assert.deepEqual(out.available, { resolved: true });
    assert.equal(out.generated.resolved?.ok, 'true', JSON.stringify(out.generated));
    assert.deepEqual(starts(join(dump, 'fds')), ['0 1 2']);
    const probes = starts(join(dump, 'version-fds'));
    assert.ok(probes.length >= 1, 'the probe never ran');
    for (const line of probes) assert.equal(line, '0 1 2');
  });

  it('after a restart the program run in place hands the agent only descriptors 0, 1 and 2', async () => {
    const home = join(session.root, 'restart');
    const dump = join(session.root, 'restart-dump');
    const appDir = join(session.root, 'restart-app');
    mkdirSync(dump, { recursive: true });
    mkdirSync(appDir, { recursive: true });
    // The first program runs from a copy; once its agent has run, the copy is
    // replaced by a script that runs the probe with the next script, and the
    // restart runs that in place of the first program.
    const program = join(appDir, 'morvelta');
    copyFileSync(probeBin, program);
    const app = startProgram(program, [join(scripts, 'art_then_restart.js')], environment(home, dump), 120000);
    try {
      await waitFor('the first agent run', () => starts(join(dump, 'fds')).length === 1);
      writeFileSync(`${program}.new`, `#!/bin/sh\nexec '${probeBin}' '${join(scripts, 'art_run.js')}'\n`, { mode: 0o755 });
      renameSync(`${program}.new`, program);
      writeFileSync(join(home, 'data', 'app.morvelta.desktop', 'art', `${'a'.repeat(64)}.png`), 'go');
      // The first program may report its restart's answer before it ends: the
      // report that counts is the last, from the program run in place.
      const ended = await finished(app);
      const reports = ended.stdout.split('\n').filter((line) => line.startsWith('PROBE '));
      const out = probeResult(reports.length ? { ...ended, stdout: reports.at(-1) } : ended);
      assert.equal(out.generated.resolved?.ok, 'true', JSON.stringify(out.generated));
      assert.deepEqual(starts(join(dump, 'fds')), ['0 1 2', '0 1 2'], 'the agent before and after the restart');
      const probes = starts(join(dump, 'version-fds'));
      assert.ok(probes.length >= 2, 'the probe did not run in both programs');
      for (const line of probes) assert.equal(line, '0 1 2');
    } finally {
      app.child.kill('SIGKILL');
    }
  });
});
