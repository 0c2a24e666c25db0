// Large records through the real window, each start on a fresh home under its
// own Xvfb (see README.md):
// - 50,000 events (large_record.js): the page's load of them against the
//   host's own text (store load and JSON text, timed without a window by
//   morv_bench_record_text) plus the page's parse of a text of the same size;
// - 1,000,000 events (million_frames.js), written into the same database with
//   the sqlite3 tool: the longest frame gap while the load is under way.
// Prints the figures as JSON; exits non-zero when a target is missed.
// Usage: node bench/host/large_record.mjs [build dir] [--no-million]
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { descendants } from '../../testing/processes.mjs';
import { startXvfb, stopXvfb } from '../../window/tests/desktop/live.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const million = !args.includes('--no-million');
const build = resolve(args.find((a) => !a.startsWith('--')) ?? join(here, '..', '..', 'build'));
const MILLION = 1000000;

// Where the build puts each program; the host's text may come from this
// tree's build when the one measured has no such program (an older build).
function program(what, ...candidates) {
  const found = candidates.find((path) => existsSync(path));
  if (!found) throw new Error(`${what} not found (build first): ${candidates.join(', ')}`);
  return found;
}

// Everything started here is ended on every way out: a normal end, an error
// or a signal.
const home = mkdtempSync(join(tmpdir(), 'morv-large-record-'));
const children = new Set();
let cleaned = false;
function cleanUp() {
  if (cleaned) return;
  cleaned = true;
  for (const child of children) {
    for (const pid of [...descendants(child.pid), child.pid]) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
    }
  }
  stopXvfb();
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
process.on('exit', cleanUp);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    cleanUp();
    process.exit(128 + ({ SIGHUP: 1, SIGINT: 2, SIGTERM: 15 })[signal]);
  });
}

// Runs the probe with one page script to its end; its result line, parsed.
function probe(file, script, env, limitMs) {
  return new Promise((done, fail) => {
    const child = spawn(file, [join(here, script)], { env, stdio: ['pipe', 'pipe', 'pipe'] });
    children.add(child);
    let stdout = '';
    let stderr = '';
    // A script's step is only a sign of life: answered at once, it gives the
    // probe's own time limit a fresh start.
    child.stdout.on('data', (chunk) => {
      const steps = (stdout.slice(stdout.lastIndexOf('\n') + 1) + chunk).split('\n').slice(0, -1)
        .filter((line) => line.startsWith('STEP ')).length;
      stdout += chunk;
      for (let i = 0; i < steps; i += 1) child.stdin.write('\n');
    });
    child.stdin.on('error', () => {});
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), limitMs);
    child.on('error', (error) => {
      clearTimeout(timer);
      fail(error);
    });
    child.on('exit', () => {
      clearTimeout(timer);
      // What the program left running ends with it.
      for (const pid of descendants(child.pid)) {
        try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
      }
      children.delete(child);
      const line = stdout.split('\n').find((l) => l.startsWith('PROBE'));
      if (!line?.startsWith('PROBE ')) return fail(new Error(`${script}: no result: ${stdout}${stderr}`));
      done(JSON.parse(line.slice('PROBE '.length)));
    });
  });
}

function addMillion(db) {
  const why = '見開きで十分。'.repeat(12);
  execFileSync('sqlite3', [db, `
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${MILLION - 1})
    INSERT INTO events (id, work_id, context, type, schema_version, at, actor_kind, payload)
    SELECT printf('0193f0a1-0000-7000-8000-%012x', i), 'w-million', 'check', 'issue_dismissed', 1,
           '2026-12-16T10:00:00.000Z', 'user',
           '{"code":"panels-too-few","pageNo":' || (1 + i % 200) || ',"why":"${why}"}'
      FROM n;`]);
}

try {
  const probeFile = program('the desktop probe', join(build, 'window', 'tests', 'desktop', 'morv_desktop_probe'));
  const textFile = program('the host text bench', join(build, 'bench', 'host', 'morv_bench_record_text'),
    join(here, '..', '..', 'build', 'bench', 'host', 'morv_bench_record_text'));
  const display = await startXvfb();
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  delete env.WAYLAND_DISPLAY;
  const db = join(home, 'data', 'app.morvelta.desktop', 'events.sqlite3');

  const out = await probe(probeFile, 'large_record.js', env, 180000);
  const host = JSON.parse(execFileSync(textFile, [db, 'w-large', '5'], { encoding: 'utf8' }));
  const floor = host.ms + out.parseMs;
  const figures = {
    events: out.events, megabytes: +(out.bytes / 1e6).toFixed(1),
    loadMs: Math.round(out.loadMs), hostTextMs: Math.round(host.ms), pageParseMs: Math.round(out.parseMs),
    toHostTextAndParse: +(out.loadMs / floor).toFixed(2), loads: out.loads.map(Math.round),
  };
  let missed = figures.toHostTextAndParse > 2;
  if (million) {
    addMillion(db);
    const frames = await probe(probeFile, 'million_frames.js', env, 180000);
    if (frames.events !== MILLION) throw new Error(`loaded ${frames.events} events`);
    const frameGap = frames.wholeLoadGapMs ?? frames.longestGapMs;
    figures.million = { loadMs: Math.round(frames.loadMs), frames: frames.frames,
      longestFrameGapMs: Math.round(frameGap), gapsOver50Ms: frames.over50,
      pageParseGapMs: frames.pageParseGapMs && Math.round(frames.pageParseGapMs), longest: frames.longest,
      otherCallMs: frames.otherCallMs && Math.round(frames.otherCallMs) };
    // The page's own parse of the answer is its script's work, not the window's.
    missed ||= frameGap > 50;
  }
  console.log(JSON.stringify(figures));
  if (missed) process.exitCode = 1;
} catch (error) {
  console.error(error.message ?? error);
  process.exitCode = 1;
} finally {
  cleanUp();
}
