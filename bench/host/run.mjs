// Start-up benchmark of the desktop host, beside a bare WebKitGTK window in the
// same run: time from process start to the page's first script and to its
// module scripts having run, and PSS summed over the process and its WebKit
// helpers. Usage: node bench/host/run.mjs [build dir] [rounds]
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? join(here, '..', '..', 'build'));
const rounds = Number(process.argv[3] ?? 7);
const settleMs = 2000;
const programs = {
  bare: [join(build, 'bench/host/morv_bench_bare_window'), [String(settleMs + 1500)]],
  studio: [join(build, 'src/tests/desktop/morv_desktop_probe'), [join(here, 'times.js'), String(settleMs + 1500)]],
};

function startXvfb() {
  return new Promise((done, fail) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done({ xvfb, display: `:${text.trim()}` });
    });
    setTimeout(() => fail(new Error('Xvfb did not start')), 15000);
  });
}

// The process and every descendant (the WebKit web and network processes).
function tree(pid) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* ended meanwhile */ }
  }
  const found = [pid];
  for (let i = 0; i < found.length; i += 1) {
    for (const [child, parent] of parents) if (parent === found[i]) found.push(child);
  }
  return found;
}

// PSS in KiB by process name.
function pssKiB(pids) {
  const byName = {};
  for (const pid of pids) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      const name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
      if (match) byName[name] = (byName[name] ?? 0) + Number(match[1]);
    } catch { /* ended meanwhile */ }
  }
  return byName;
}

function measure(kind, display) {
  const [file, args] = programs[kind];
  const home = mkdtempSync(join(tmpdir(), `morv-bench-${kind}-`));
  const env = { ...process.env, DISPLAY: display, HOME: home, XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1' };
  delete env.WAYLAND_DISPLAY;
  return new Promise((done, fail) => {
    const started = Date.now();
    const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    let result = null;
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n').slice(0, -1).find((l) => l.startsWith('PROBE '));
      if (!line || result) return;
      const times = JSON.parse(line.slice(6));
      result = { firstScriptMs: times.start - started, scriptsRanMs: times.ready - started };
      setTimeout(() => {
        const pids = tree(child.pid);
        result.byProcessMiB = Object.fromEntries(Object.entries(pssKiB(pids)).map(([k, v]) => [k, v / 1024]));
        result.pssMiB = Object.values(result.byProcessMiB).reduce((a, b) => a + b, 0);
        result.processes = pids.length;
      }, settleMs);
    });
    child.on('exit', () => {
      rmSync(home, { recursive: true, force: true });
      if (result?.pssMiB) done(result);
      else fail(new Error(`${kind} gave no measurement: ${out}`));
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { xvfb, display } = await startXvfb();
const samples = { bare: [], studio: [] };
try {
  for (let i = 0; i < rounds; i += 1) {
    for (const kind of ['bare', 'studio']) samples[kind].push(await measure(kind, display));
  }
} finally {
  xvfb.kill('SIGTERM');
}

if (process.env.MORV_BENCH_SAMPLES) console.log(JSON.stringify(samples));
const summary = {};
for (const kind of ['bare', 'studio']) {
  summary[kind] = Object.fromEntries(['firstScriptMs', 'scriptsRanMs', 'pssMiB', 'processes']
    .map((key) => [key, median(samples[kind].map((s) => s[key]))]));
}
const ratio = (key) => summary.studio[key] / summary.bare[key];
console.log(`rounds: ${rounds} (median), memory read ${settleMs} ms after the page loaded`);
console.log('                     bare window   studio    ratio   target');
const row = (label, key, unit, target) => console.log(
  `${label.padEnd(20)} ${summary.bare[key].toFixed(0).padStart(8)} ${unit}  ${summary.studio[key].toFixed(0).padStart(6)} ${unit}  ${ratio(key).toFixed(2).padStart(5)}x  ${target}`);
row('first script', 'firstScriptMs', 'ms', '<= 1.3x');
row('module scripts ran', 'scriptsRanMs', 'ms', '');
row('PSS (all processes)', 'pssMiB', 'MiB', '<= 1.2x');
console.log(`processes measured: bare ${summary.bare.processes}, studio ${summary.studio.processes}`);
for (const kind of ['bare', 'studio']) {
  const names = Object.keys(samples[kind][0].byProcessMiB);
  const parts = names.map((name) => `${name} ${median(samples[kind].map((s) => s.byProcessMiB[name] ?? 0)).toFixed(0)}`);
  console.log(`  ${kind} PSS by process (MiB): ${parts.join(', ')}`);
}
const pass = ratio('firstScriptMs') <= 1.3 && ratio('pssMiB') <= 1.2;
console.log(pass ? 'within targets' : 'OUTSIDE targets');
process.exit(pass ? 0 : 1);
