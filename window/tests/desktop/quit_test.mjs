// The real window under Xvfb: a line typed with the keyboard into a balloon's
// field, the field still holding the focus, is in the record once the program
// has been ended by Ctrl+Q, by the window manager's close or by SIGTERM, exactly
// once, and the next start on the same data loads it. A page that never
// answers does not keep the program from ending.
// Usage: node quit_test.mjs <probe binary> <folder of probe scripts> <close_window binary>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { runLive, startBus, startXvfb, stopXvfb, studioWindow } from './live.mjs';

const [probeBin, scripts, closeBin] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-quit-'));
const db = join(root, 'data', 'app.morvelta.desktop', 'events.sqlite3');
let failures = 0;

// What the record file holds, oldest first: the text of each line written, the type of anything else.
function record() {
  if (!existsSync(db)) return [];
  const out = execFileSync('sqlite3', ['-readonly', '-json', db,
    "SELECT CASE type WHEN 'speech_written' THEN json_extract(payload, '$.text') ELSE type END AS what FROM events ORDER BY rowid"],
  { encoding: 'utf8' }).trim();
  return out ? JSON.parse(out).map((row) => row.what) : [];
}

let bus;
try {
  const display = await startXvfb();
  bus = await startBus();
  const env = { ...process.env, HOME: join(root, 'home'), XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'), XDG_CONFIG_HOME: join(root, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: bus.address };
  delete env.WAYLAND_DISPLAY;
  const x = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, timeout: 30000 });

  // One start on the data so far: types `typed` (nothing: the page hangs
  // instead), then ends the program with `end` while the field has the focus.
  async function session(typed, end) {
    const seen = {};
    const acting = [];
    const result = await runLive(probeBin, [join(scripts, 'quit_run.js'), '0', '1320x860'], env, (line, answer, child) => {
      if (!line.startsWith('STEP ')) return;
      const step = JSON.parse(line.slice('STEP '.length));
      acting.push((async () => {
        const window = await studioWindow(display);
        if (step.written) {
          seen.written = step.written;
          answer(typed ? 'type' : 'hang');
        } else if (step.click) {
          x('windowfocus', '--sync', window);
          x('mousemove', '--window', window, String(step.click.x), String(step.click.y), 'sleep', '0.2', 'click', '1');
          answer('done');
        } else if (step.type) {
          x('key', 'ctrl+End');
          x('type', '--delay', '60', typed);
          answer(typed);
        } else if (step.end) {
          seen.end = step;
          seen.before = record();
          end(window, child);
        }
      })().catch((error) => {
        seen.error = error;
        child.kill('SIGKILL');
      }));
    }, 120000);
    await Promise.all(acting);
    if (seen.error) throw seen.error;
    assert.deepEqual({ status: result.status, signal: result.signal }, { status: 0, signal: null },
      `${result.stdout}\n${result.stderr}`);
    assert.ok(seen.end, `the page never got to the end: ${result.stdout}\n${result.stderr}`);
    return seen;
  }

  const ways = [
    ['Ctrl+Q', 'ctrlq', () => x('key', 'ctrl+q')],
    ["the window manager's close", 'wmclose', (window) => execFileSync(closeBin, [window], { env: { ...process.env, DISPLAY: display } })],
    ['SIGTERM', 'sigterm', (_window, child) => child.kill('SIGTERM')],
  ];
  for (const [how, typed, end] of ways) {
    try {
      const kept = record();
      const seen = await session(typed, end);
      assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
      assert.equal(seen.end.focused, true, 'the field had lost the focus before the end');
      assert.ok(seen.end.line.endsWith(typed) && seen.end.line !== seen.end.stored, JSON.stringify(seen.end));
      assert.deepEqual(seen.before, kept, 'the line was recorded before the end');
      assert.deepEqual(record(), [...kept, seen.end.line], 'the record after the end');
      console.log(`ok - a line being typed is recorded once when ${how} ends the program`);
    } catch (error) {
      failures += 1;
      console.log(`not ok - a line being typed is recorded once when ${how} ends the program\n${error.stack ?? error}`);
    }
  }

  try {
    const kept = record();
    const seen = await session('', (_window, child) => child.kill('SIGTERM'));
    assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
    assert.deepEqual(record(), kept);
    console.log('ok - the next start loads the lines, and a page that never answers does not hold the end');
  } catch (error) {
    failures += 1;
    console.log(`not ok - the next start loads the lines, and a page that never answers does not hold the end\n${error.stack ?? error}`);
  }
} catch (error) {
  failures += 1;
  console.log(`not ok - setup\n${error.stack ?? error}`);
} finally {
  if (bus) bus.daemon.kill('SIGTERM');
  stopXvfb();
  rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
process.exit(failures === 0 ? 0 : 1);
