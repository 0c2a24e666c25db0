// Start-up benchmark of the desktop host, beside a bare WebKitGTK window in the
// same run: time from process start to the page's first script and to its
// module scripts having run, and PSS summed over the process and its WebKit
// helpers. The bare window is measured twice: on an empty page, and on the
// studio's own page as it is shown (its markup and style sheets, no script).
// Then the frame time of a repaint every frame of that page, in the studio and
// in the bare window showing the same page.
// Usage: node bench/host/run.mjs [build dir] [rounds]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { descendants } from '../../testing/processes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? join(here, '..', '..', 'build'));
const rounds = Number(process.argv[3] ?? 7);
const settleMs = 2000;
const lingerMs = String(settleMs + 1500);
const kinds = ['studio', 'bare', 'page'];
const frameKinds = ['studioFrames', 'pageFrames'];
const scratch = mkdtempSync(join(tmpdir(), 'morv-bench-'));
const pageFile = join(scratch, 'studio-page.html');
const programs = {
  bare: [join(build, 'bench/host/morv_bench_bare_window'), [lingerMs]],
  page: [join(build, 'bench/host/morv_bench_bare_window'), [lingerMs, pageFile]],
  studio: [join(build, 'window/tests/desktop/morv_desktop_probe'), [join(here, 'times.js'), lingerMs]],
  pageFrames: [join(build, 'bench/host/morv_bench_bare_window'), ['0', pageFile, join(here, 'frames.js')]],
  studioFrames: [join(build, 'window/tests/desktop/morv_desktop_probe'), [join(here, 'frames.js')]],
};

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Whatever happens, nothing this run started is left running.
const started = new Set();
function stopAll() {
  for (const child of started) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
}
process.on('exit', stopAll);
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

function startXvfb() {
  return new Promise((done, fail) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    started.add(xvfb);
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(`:${text.trim()}`);
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb ended with ${code}`)));
    setTimeout(() => fail(new Error('Xvfb did not start')), 15000);
  });
}

function alive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return !/[ZX]/.test(stat[stat.lastIndexOf(')') + 2]);
  } catch {
    return false;
  }
}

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

// Removes a folder WebKit's helpers may still be writing to as they end.
function removeHome(home) {
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (error) {
    console.error(`left ${home}: ${error.message}`);
  }
}

async function measure(kind, display) {
  const [file, args] = programs[kind];
  const frames = frameKinds.includes(kind);
  const home = mkdtempSync(join(scratch, `${kind}-`));
  const env = { ...process.env, DISPLAY: display, HOME: home, XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1' };
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const startedAt = Date.now();
  const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
  started.add(child);
  let pids = [];
  const ended = new Promise((done) => child.on('exit', done));
  const result = await new Promise((done, fail) => {
    let out = '';
    let measured = null;
    const limit = setTimeout(() => child.kill('SIGKILL'), 60000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n').slice(0, -1).find((l) => l.startsWith('PROBE '));
      if (!line || measured) return;
      const probe = JSON.parse(line.slice(6));
      if (frames) {
        measured = probe;
        return;
      }
      measured = { firstScriptMs: probe.start - startedAt, scriptsRanMs: probe.ready - startedAt };
      if (probe.page && kind === 'studio') writeFileSync(pageFile, probe.page);
      setTimeout(() => {
        pids = [child.pid, ...descendants(child.pid)];
        measured.byProcessMiB = memory(pids);
        measured.pssMiB = Object.entries(measured.byProcessMiB)
          .filter(([name]) => !name.startsWith('web: ')).reduce((sum, [, mib]) => sum + mib, 0);
        measured.processes = pids.length;
      }, settleMs);
    });
    child.on('exit', () => {
      clearTimeout(limit);
      if (frames ? measured?.frameMs : measured?.pssMiB) done(measured);
      else fail(new Error(`${kind} gave no measurement: ${out}`));
    });
  }).finally(async () => {
    await ended;
    // The helpers end after the program; give them time, then make sure.
    for (let i = 0; i < 100 && pids.some(alive); i += 1) await sleep(100);
    for (const pid of pids.filter(alive)) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch { /* ended meanwhile */ }
    }
    started.delete(child);
    removeHome(home);
  });
  return result;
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
  await measure('studio', display);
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
  console.log(`rounds: ${rounds}, turning order (median), memory read ${settleMs} ms after the page loaded`);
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
  stopAll();
  removeHome(scratch);
}
process.exit(status);
