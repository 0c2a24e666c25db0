// The real window under Xvfb: a line typed with the keyboard into a balloon's
// field, the field still holding the focus, is in the record once the program
// has been ended by Ctrl+Q, by the window manager's close or by SIGTERM, exactly
// once, and the next start on the same data loads it; so is a line typed in
// one burst with the end right behind its last key, and a line that the page
// takes its time to record. A page that never answers does not keep the
// program from ending. The starts follow one another on the same data.
// Usage: node quit_test.mjs <probe binary> <folder of probe scripts> <close_window binary>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { closeWindow, desktopSession, runLive, studioEnvironment, studioWindow, xdotool } from './live.mjs';

const [probeBin, scripts, closeBin] = process.argv.slice(2);
const session = desktopSession('morv-quit-', { bus: true });

// What the record file holds, oldest first: the text of each line written, the type of anything else.
function record() {
  const db = join(session.root, 'data', 'app.morvelta.desktop', 'events.sqlite3');
  if (!existsSync(db)) return [];
  const out = execFileSync('sqlite3', ['-readonly', '-json', db,
    "SELECT CASE type WHEN 'speech_written' THEN json_extract(payload, '$.text') ELSE type END AS what FROM events ORDER BY rowid"],
  { encoding: 'utf8' }).trim();
  return out ? JSON.parse(out).map((row) => row.what) : [];
}

// The keys of `typed` (small letters) sent as fast as xdotool sends them, a
// bare Shift among them, for the window to hand to the page while it is still
// taking the first.
function burst(typed) {
  const keys = [...typed];
  keys.splice(Math.ceil(keys.length / 2), 0, 'Shift_L');
  return ['key', '--delay', '0', ...keys];
}

// One start on the data so far, the page told `how` to go on: types `typed`
// ('type'; 'slow': the page then records it only after a pause; 'burst': the
// keys in one go and the end at once), then ends the program with `end` while
// the field has the focus; or ('hang') the page never answers the end.
async function oneStart(how, typed, end) {
  const { display, root, bus } = session;
  const env = studioEnvironment(display, root, { bus });
  const seen = {};
  const acting = [];
  const result = await runLive(probeBin, [join(scripts, 'quit_run.js'), '0', '1320x860'], env, (line, answer, child) => {
    if (!line.startsWith('STEP ')) return;
    const step = JSON.parse(line.slice('STEP '.length));
    acting.push((async () => {
      const window = await studioWindow(display);
      if (step.written) {
        seen.written = step.written;
        answer(how);
      } else if (step.click) {
        await xdotool(display, 'windowfocus', '--sync', window);
        await xdotool(display, 'mousemove', '--window', window, String(step.click.x), String(step.click.y),
          'sleep', '0.2', 'click', '1');
        answer('done');
      } else if (step.type && how === 'burst') {
        seen.end = { ...step, line: step.stored + typed };
        seen.before = record();
        await xdotool(display, 'key', 'ctrl+End');
        await xdotool(display, ...burst(typed));
        await end(window, child);
      } else if (step.type) {
        await xdotool(display, 'key', 'ctrl+End');
        await xdotool(display, 'type', '--delay', '60', typed);
        answer(typed);
      } else if (step.end) {
        seen.end = step;
        seen.before = record();
        await end(window, child);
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

describe('quit', () => {
  const ctrlQ = () => xdotool(session.display, 'key', 'ctrl+q');
  const sigterm = (_window, child) => child.kill('SIGTERM');
  const ways = [
    ['a line being typed', 'Ctrl+Q', 'type', 'ctrlq', ctrlQ],
    ['a line being typed', "the window manager's close", 'type', 'wmclose',
      (window) => closeWindow(session.display, closeBin, window)],
    ['a line being typed', 'SIGTERM', 'type', 'sigterm', sigterm],
    ['a line that the page takes its time to record', 'Ctrl+Q', 'slow', 'slowctrlq', ctrlQ],
    ['a line typed in one burst', 'Ctrl+Q at once', 'burst', 'burstctrlq', ctrlQ],
    ['a line typed in one burst', 'SIGTERM at once', 'burst', 'burstsigterm', sigterm],
  ];
  for (const [what, ending, how, typed, end] of ways) {
    it(`${what} is recorded once when ${ending} ends the program`, async () => {
      const kept = record();
      const seen = await oneStart(how, typed, end);
      assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
      assert.equal(seen.end.focused, true, 'the field had lost the focus before the end');
      assert.ok(seen.end.line.endsWith(typed) && seen.end.line !== seen.end.stored, JSON.stringify(seen.end));
      assert.deepEqual(seen.before, kept, 'the line was recorded before the end');
      assert.deepEqual(record(), [...kept, seen.end.line], 'the record after the end');
    });
  }

  it('the next start loads the lines, and a page that never answers does not hold the end', async () => {
    const kept = record();
    const seen = await oneStart('hang', '', sigterm);
    assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
    assert.deepEqual(record(), kept);
  });
});
