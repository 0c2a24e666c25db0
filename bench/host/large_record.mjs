// The 50,000-event answer of `morv_events_load` through the real window: one
// start of the studio on a fresh home under its own Xvfb, then the page's
// timing of the load (see large_record.js). Prints the figures as JSON.
// Usage: node bench/host/large_record.mjs [build dir]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runLive } from '../../window/tests/desktop/live.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? join(here, '..', '..', 'build'));
const probe = join(build, 'src', 'tests', 'desktop', 'morv_desktop_probe');
const home = mkdtempSync(join(tmpdir(), 'morv-large-record-'));
const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'],
  { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
try {
  const display = await new Promise((done, fail) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(`:${text.trim()}`);
    });
    setTimeout(() => fail(new Error('Xvfb did not start')), 15000);
  });
  const env = { ...process.env, HOME: join(home, 'home'), XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  delete env.WAYLAND_DISPLAY;
  const result = await runLive(probe, [join(here, 'large_record.js')], env, () => {}, 180000);
  const line = result.stdout.split('\n').find((l) => l.startsWith('PROBE'));
  if (!line?.startsWith('PROBE ')) throw new Error(`no result: ${result.stdout}${result.stderr}`);
  const out = JSON.parse(line.slice('PROBE '.length));
  console.log(JSON.stringify({ events: out.events, megabytes: +(out.bytes / 1e6).toFixed(1),
    loadMs: Math.round(out.loadMs), pageParseMs: Math.round(out.parseMs),
    restMs: Math.round(out.loadMs - out.parseMs), loads: out.loads.map(Math.round) }));
} finally {
  xvfb.kill('SIGTERM');
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
