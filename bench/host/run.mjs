// Start-up benchmark of the desktop host, beside a bare WebKitGTK window in the
// same run: time from process start to the page's first script and to its
// module scripts having run, and PSS summed over the process and its WebKit
// helpers. The bare window is measured twice: on an empty page, and on the
// studio's own page as it is shown (its markup and style sheets, no script).
// Then the frame time of a repaint every frame of that page, in the studio and
// in the bare window showing the same page. Memory is read once the programs
// have settled, not at a fixed time after the load.
// Usage: node bench/host/run.mjs [build dir] [rounds]
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { descendants, webProcessBelow } from '../../testing/processes.mjs';
import { runLive, startXvfb, stopPrograms, stopXvfb } from '../../window/tests/desktop/live.mjs';
import {
  bareWindowProgram, buildDir, endHelpers, freshEnvironment, probeProgram, removeHome,
} from './programs.mjs';
import { settled } from './settle.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = buildDir(process.argv[2]);
const rounds = Number(process.argv[3] ?? 7);
// The programs stay until their memory is read; the bench then ends them.
const lingerMs = '60000';
const kinds = ['studio', 'bare', 'page'];
const frameKinds = ['studioFrames', 'pageFrames'];
const probe = probeProgram(build);
const bare = bareWindowProgram(build);
const scratch = mkdtempSync(join(tmpdir(), 'morv-bench-'));
const pageFile = join(scratch, 'studio-page.html');
const programs = {
  bare: [bare, [lingerMs]],
  page: [bare, [lingerMs, pageFile]],
  studio: [probe, [join(here, 'times.js'), lingerMs]],
  pageFrames: [bare, ['0', pageFile, join(here, 'frames.js')]],
  studioFrames: [probe, [join(here, 'frames.js')]],
};
// The bare windows paint the way the studio chose to (see its README): set
// once the studio has said whether its page is composited and how its web
// process paints.
let bareExtra = {};
const processorPainting = 'WEBKIT_SKIA_ENABLE_CPU_RENDERING';

// Whatever happens, nothing this run started is left running.
process.on('exit', () => {
  stopPrograms();
  stopXvfb();
  removeHome(scratch);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

// PSS in KiB of one process: in all, and the parts that are anonymous memory
// (heaps, JIT, painted layers) and font files.
function pssOf(pid) {
  const parts = { total: 0, anon: 0, fonts: 0 };
  let name = '';
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const mapping = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (mapping) {
      name = mapping[1];
      continue;
    }
    const pss = /^Pss:\s+(\d+) kB/.exec(line);
    if (!pss) continue;
    const kib = Number(pss[1]);
    parts.total += kib;
    if (name === '' || name.startsWith('[') || name.startsWith('/memfd:')) parts.anon += kib;
    else if (name.startsWith('/usr/share/fonts/')) parts.fonts += kib;
  }
  return parts;
}

// MiB by process name, the web process also split into its parts.
function memory(pids) {
  const byProcess = {};
  for (const pid of pids) {
    try {
      const name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
      const parts = pssOf(pid);
      byProcess[name] = (byProcess[name] ?? 0) + parts.total / 1024;
      if (name.startsWith('WebKitWebProces')) {
        byProcess['web: anonymous'] = (byProcess['web: anonymous'] ?? 0) + parts.anon / 1024;
        byProcess['web: fonts'] = (byProcess['web: fonts'] ?? 0) + parts.fonts / 1024;
      }
    } catch { /* ended meanwhile */ }
  }
  return byProcess;
}

async function measure(kind, display) {
  const [file, args] = programs[kind];
  const frames = frameKinds.includes(kind);
  const home = mkdtempSync(join(scratch, `${kind}-`));
  const env = freshEnvironment(home, display, kind === 'studio' || kind === 'studioFrames' ? {} : bareExtra);
  const startedAt = Date.now();
  let measured = null;
  let reading = null;
  let pids = [];
  const run = await runLive(file, args, env, (line, _answer, child) => {
    if (!line.startsWith('PROBE ') || measured) return;
    const report = JSON.parse(line.slice(6));
    if (frames) {
      measured = report;
      pids = [child.pid, ...descendants(child.pid)];
      return;
    }
    measured = { firstScriptMs: report.start - startedAt, scriptsRanMs: report.ready - startedAt,
      composited: report.composited, painting: webProcessBelow(child.pid)?.env.get(processorPainting) };
    if (report.page && kind === 'studio') writeFileSync(pageFile, report.page);
    reading = settled(child.pid).then((tree) => {
      pids = tree.pids;
      measured.settledMs = tree.settledMs;
      measured.byProcessMiB = memory(pids);
      measured.pssMiB = Object.entries(measured.byProcessMiB)
        .filter(([name]) => !name.startsWith('web: ')).reduce((sum, [, mib]) => sum + mib, 0);
      measured.processes = pids.length;
    }).finally(() => child.kill('SIGTERM'));
  }, 120000);
  await reading;
  await endHelpers(pids);
  removeHome(home);
  if (!(frames ? measured?.frameMs : measured?.pssMiB)) {
    throw new Error(`${kind} gave no measurement: ${run.stdout}${run.stderr.slice(-2000)}`);
  }
  return measured;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const samples = { bare: [], page: [], studio: [], pageFrames: [], studioFrames: [] };
let status = 1;
try {
  const display = await startXvfb();
  // The studio goes first once, for the page the bare window then shows; after
  // that the order turns each round so no kind always runs on a warmer system.
  const first = await measure('studio', display);
  // WEBKIT_DISABLE_COMPOSITING_MODE is WebKit's own switch for what the
  // studio's setting does; the painting switch is the one the studio's web
  // process was started with.
  if (first.composited === false) bareExtra = { WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  else if (first.painting) bareExtra = { [processorPainting]: first.painting };
  for (let i = 0; i < rounds; i += 1) {
    const order = kinds.map((_, k) => kinds[(i + k) % kinds.length]);
    for (const kind of order) samples[kind].push(await measure(kind, display));
  }
  for (let i = 0; i < rounds; i += 1) {
    const order = i % 2 ? [...frameKinds].reverse() : frameKinds;
    for (const kind of order) samples[kind].push(await measure(kind, display));
  }

  if (process.env.MORV_BENCH_SAMPLES) console.log(JSON.stringify(samples));
  const summary = {};
  for (const kind of kinds) {
    summary[kind] = Object.fromEntries(['firstScriptMs', 'scriptsRanMs', 'pssMiB', 'processes']
      .map((key) => [key, median(samples[kind].map((s) => s[key]))]));
  }
  const ratio = (key, floor) => summary.studio[key] / summary[floor][key];
  const reads = kinds.flatMap((kind) => samples[kind]);
  const capped = reads.filter((s) => s.settledMs === null).length;
  console.log(`rounds: ${rounds}, turning order (median); studio composited: ${first.composited ? 'yes' : 'no'}`
    + `${first.composited ? '' : ' (so the bare windows are not either)'}`
    + `${first.composited && first.painting ? ', painted on the processor (so are the bare windows)' : ''}`);
  console.log(`memory read once settled: median ${median(reads.map((s) => s.settledMs ?? 20000))} ms after the page loaded`
    + `${capped ? `; ${capped} of ${reads.length} reads never settled and were taken at the 20 s cap` : ''}`);
  console.log('                     bare window   same page     studio   ratio to bare   to same page   target');
  const row = (label, key, unit, target) => console.log(
    `${label.padEnd(20)} ${summary.bare[key].toFixed(0).padStart(8)} ${unit}  ${summary.page[key].toFixed(0).padStart(8)} ${unit}`
    + `  ${summary.studio[key].toFixed(0).padStart(6)} ${unit}  ${ratio(key, 'bare').toFixed(2).padStart(10)}x`
    + `  ${ratio(key, 'page').toFixed(2).padStart(12)}x   ${target}`);
  row('first script', 'firstScriptMs', 'ms', '<= 1.3x bare');
  row('module scripts ran', 'scriptsRanMs', 'ms', '');
  row('PSS (all processes)', 'pssMiB', 'MiB', '<= 1.2x same page');
  console.log(`processes measured: bare ${summary.bare.processes}, same page ${summary.page.processes}, studio ${summary.studio.processes}`);
  for (const kind of kinds) {
    const names = [...new Set(samples[kind].flatMap((s) => Object.keys(s.byProcessMiB)))];
    const parts = names.map((name) => `${name} ${median(samples[kind].map((s) => s.byProcessMiB[name] ?? 0)).toFixed(0)}`);
    console.log(`  ${kind.padEnd(6)} PSS by process (MiB): ${parts.join(', ')}`);
  }
  const frameOf = (kind, key) => median(samples[kind].map((s) => s[key]));
  const frameRatio = frameOf('studioFrames', 'frameMs') / frameOf('pageFrames', 'frameMs');
  console.log(`repaint every frame (median of ${rounds} runs, each the median of 60 frames; 90th percentile in brackets)`);
  console.log(`frame time           same page ${frameOf('pageFrames', 'frameMs').toFixed(1)} ms (${frameOf('pageFrames', 'frameP90Ms').toFixed(1)})`
    + `  studio ${frameOf('studioFrames', 'frameMs').toFixed(1)} ms (${frameOf('studioFrames', 'frameP90Ms').toFixed(1)})`
    + `  ratio ${frameRatio.toFixed(2)}x   target <= 1.3x same page`);
  const pass = ratio('firstScriptMs', 'bare') <= 1.3 && ratio('pssMiB', 'page') <= 1.2 && frameRatio <= 1.3;
  console.log(pass ? 'within targets' : 'OUTSIDE targets');
  status = pass ? 0 : 1;
} catch (error) {
  console.error(error.stack ?? String(error));
} finally {
  stopPrograms();
  stopXvfb();
  removeHome(scratch);
}
process.exit(status);
