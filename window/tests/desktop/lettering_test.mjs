// The real window under Xvfb: a line typed in the lettering stage is recorded
// when a press on another balloon ends its editing, and the first press on a
// chip after typing is the chip's, with the pointer and keys of the display.
// Usage: node lettering_test.mjs <probe binary> <folder of probe scripts>
// With MORV_DESKTOP_SHOTS naming a folder, the window's screenshots are saved there.
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pressKey, runLive, screenshot, studioWindow, startXvfb, stopXvfb } from './live.mjs';

const [probeBin, scripts] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'morv-lettering-'));
const shots = process.env.MORV_DESKTOP_SHOTS;

// A left press and release where the page says, the pointer resting first.
function click(display, window, { x, y }) {
  return new Promise((resolve, reject) => {
    execFile('xdotool', ['mousemove', '--window', window, String(x), String(y), 'sleep', '0.2', 'click', '1'],
      { env: { ...process.env, DISPLAY: display }, timeout: 15000 }, (error) => (error ? reject(error) : resolve()));
  });
}

// A press, a move by `by` in steps and a release.
function drag(display, window, { x, y }, [dx, dy]) {
  return new Promise((resolve, reject) => {
    execFile('xdotool', ['mousemove', '--window', window, String(x), String(y), 'sleep', '0.2', 'mousedown', '1',
      'mousemove', '--window', window, String(x + dx / 2), String(y + dy / 2), 'sleep', '0.1',
      'mousemove', '--window', window, String(x + dx), String(y + dy), 'sleep', '0.1', 'mouseup', '1'],
    { env: { ...process.env, DISPLAY: display }, timeout: 15000 }, (error) => (error ? reject(error) : resolve()));
  });
}

let failed = false;
try {
  const display = await startXvfb();
  const env = { ...process.env, HOME: join(root, 'home'), XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'), XDG_CONFIG_HOME: join(root, 'config'), NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true', DISPLAY: display };
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;

  const acting = [];
  const result = await runLive(probeBin, [join(scripts, 'lettering_run.js'), '0', '1320x860'], env, (line, answer) => {
    if (!line.startsWith('STEP ')) return;
    const step = JSON.parse(line.slice('STEP '.length));
    acting.push(studioWindow(display).then(async (window) => {
      if (step.click) await click(display, window, step.click);
      if (step.drag) await drag(display, window, step.drag, step.by);
      if (step.key) await pressKey(display, step.key);
      if (step.shot) await screenshot(display, shots, step.shot);
    }).finally(() => answer('done')));
  });
  await Promise.all(acting);
  const line = result.stdout.split('\n').find((l) => l.startsWith('PROBE'));
  assert.ok(line?.startsWith('PROBE '), `no probe result: ${JSON.stringify(result)}`);
  assert.equal(result.status, 0, result.stderr);
  const out = JSON.parse(line.slice('PROBE '.length));

  console.log(`# ${JSON.stringify(out)}`);
  // The record lists are oldest first.
  assert.deepEqual(out.balloon.recorded, ['speech_written'], 'pressing another balloon after typing');
  assert.match(out.balloon.line, /だったなよなあ/);
  assert.deepEqual(out.drag.recorded, ['speech_written', 'speech_written', 'letter_placed'], 'dragging another balloon after typing');
  assert.match(out.drag.line, /だったなよなあぞ/);
  assert.deepEqual(out.chip.recorded.slice(3), ['speech_written', 'balloon_type_changed'],
    'one press on a type chip after typing');
  assert.ok(out.chip.on.includes('トゲトゲ（強い）'), JSON.stringify(out.chip.on));
  assert.deepEqual(out.tab.recorded.slice(5), ['speech_written'], 'Tab from a typed line');
  assert.equal(out.tab.focusedFirstChip, true, `Tab moved the focus to ${out.tab.focused}`);
  const db = join(root, 'data', 'app.morvelta.desktop', 'events.sqlite3');
  assert.equal(execFileSync('sqlite3', ['-readonly', db, 'SELECT group_concat(type) FROM (SELECT type FROM events ORDER BY rowid)'],
    { encoding: 'utf8' }).trim(), 'speech_written,speech_written,letter_placed,speech_written,balloon_type_changed,speech_written');
  console.log('ok - a typed line is kept when another balloon or a chip is pressed, and Tab moves on');
} catch (error) {
  failed = true;
  console.log(`not ok - lettering in the window\n${error.stack ?? error}`);
} finally {
  stopXvfb();
  rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
process.exit(failed ? 1 : 0);
