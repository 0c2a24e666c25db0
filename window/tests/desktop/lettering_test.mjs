// The real window under Xvfb: a line typed in the lettering stage is recorded
// when a press on another balloon ends its editing, and the first press on a
// chip after typing is the chip's, with the pointer and keys of the display.
// Usage: node lettering_test.mjs <probe binary> <folder of probe scripts>
// With MORV_DESKTOP_SHOTS naming a folder, the window's screenshots are saved there.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  desktopSession, pressKey, probeResult, runLive, screenshot, studioEnvironment, studioWindow, xdotool,
} from './live.mjs';

const [probeBin, scripts] = process.argv.slice(2);
const session = desktopSession('morv-lettering-');
const shots = process.env.MORV_DESKTOP_SHOTS;

// A left press and release where the page says, the pointer resting first.
function click(display, window, { x, y }) {
  return xdotool(display, 'mousemove', '--window', window, String(x), String(y), 'sleep', '0.2', 'click', '1');
}

// A press, a move by `by` in steps and a release.
function drag(display, window, { x, y }, [dx, dy]) {
  return xdotool(display, 'mousemove', '--window', window, String(x), String(y), 'sleep', '0.2', 'mousedown', '1',
    'mousemove', '--window', window, String(x + dx / 2), String(y + dy / 2), 'sleep', '0.1',
    'mousemove', '--window', window, String(x + dx), String(y + dy), 'sleep', '0.1', 'mouseup', '1');
}

describe('lettering', () => {
  it('a typed line is kept when another balloon or a chip is pressed, and Tab moves on', async () => {
    const { display, root } = session;
    const env = studioEnvironment(display, root);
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
    const out = probeResult(result);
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
  });
});
