// The real window under Xvfb: a line typed with the keyboard into a balloon's
// field, the field still holding the focus, is in the record once the program
// has been ended by Ctrl+Q, by the window manager's close or by SIGTERM, exactly
// once, and the next start on the same data loads it; so is a line typed in
// one burst with the end right behind its last key (the window's thread slow
// to hand the keys over, or the page's own keydowns dispatched before), a
// line that the page takes its time to record, and a burst that a page held
// 40 ms a key is still taking seconds later. The window leaves the screen at
// once meanwhile; a start made then opens once the end is done; a press right
// after a burst waits for its keys. A page that never answers does not keep
// the program from ending. The starts follow one another on the same data.
// Usage: node quit_test.mjs <probe binary> <folder of probe scripts> <close_window binary>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  closeWindow, desktopSession, runLive, runToEnd, sleep, studioEnvironment, studioWindow, visibleWindows, xdotool,
} from './live.mjs';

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

// One start on the data so far, the page told `plan` (quit_run.js): types
// `typed` ('type'; 'slow'; 'burst': the keys in one go, then, after `after`
// ms, a press on `press`'s row when one is given, and the end), then ends the
// program with `end` while the field has the focus; or ('hang') the page never
// answers the end. `seen.hidden` is how long the window stayed on the screen
// after the end began.
async function oneStart(plan, typed, end) {
  const { display, root, bus } = session;
  const env = studioEnvironment(display, root, { bus });
  const seen = {};
  const acting = [];
  const ending = async (window, child) => {
    seen.before = record();
    const began = Date.now();
    await end(window, child);
    while (visibleWindows(display).length > 0 && Date.now() - began < 10000) await sleep(20);
    seen.hidden = Date.now() - began;
    // Started again while it ends: this start hands itself to the one ending.
    if (plan.again) seen.second = await runToEnd(probeBin, [join(scripts, 'quit_run.js'), '0', '1320x860'], env, 30000);
  };
  const result = await runLive(probeBin, [join(scripts, 'quit_run.js'), '0', '1320x860'], env, (line, answer, child) => {
    if (!line.startsWith('STEP ')) return;
    const step = JSON.parse(line.slice('STEP '.length));
    acting.push((async () => {
      const window = await studioWindow(display);
      if (step.written && seen.written) {
        // The program opened again once its end was done.
        seen.again = step.written;
        child.kill('SIGTERM');
      } else if (step.written) {
        seen.written = step.written;
        answer(JSON.stringify(plan));
      } else if (step.click) {
        await xdotool(display, 'windowfocus', '--sync', window);
        await xdotool(display, 'mousemove', '--window', window, String(step.click.x), String(step.click.y),
          'sleep', '0.2', 'click', '1');
        answer('done');
      } else if (step.type && plan.how === 'burst') {
        seen.end = { ...step, line: step.stored + typed };
        if (step.pressAt) await xdotool(display, 'mousemove', '--window', window, String(step.pressAt.x), String(step.pressAt.y));
        await xdotool(display, 'key', 'ctrl+End');
        await xdotool(display, ...burst(typed));
        if (step.pressAt) await xdotool(display, 'click', '1');
        await sleep(plan.after ?? 0);
        if (step.pressAt) answer('pressed');
        else await ending(window, child);
      } else if (step.type) {
        await xdotool(display, 'key', 'ctrl+End');
        await xdotool(display, 'type', '--delay', '60', typed);
        answer(typed);
      } else if (step.pressed !== undefined) {
        seen.pressed = step.pressed;
        await ending(window, child);
      } else if (step.end) {
        seen.end = step;
        await ending(window, child);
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
  const wmClose = (window) => closeWindow(session.display, closeBin, window);
  const hundred = 'abcdefghij'.repeat(10);
  // A page that takes 40 ms over each key, as on a busy machine, falls
  // seconds behind a burst.
  const slowPage = { how: 'burst', held: 40 };
  const ways = [
    ['a line being typed', 'Ctrl+Q', { how: 'type' }, 'ctrlq', ctrlQ],
    ['a line being typed', "the window manager's close", { how: 'type' }, 'wmclose', wmClose],
    ['a line being typed', 'SIGTERM', { how: 'type' }, 'sigterm', sigterm],
    ['a line that the page takes its time to record', 'Ctrl+Q', { how: 'slow' }, 'slowctrlq', ctrlQ],
    ['a line typed in one burst', 'Ctrl+Q at once', { how: 'burst' }, 'burstctrlq', ctrlQ],
    ['a line typed in one burst', 'SIGTERM at once', { how: 'burst' }, 'burstsigterm', sigterm],
    ['a line typed in one burst after the page dispatched keydowns of its own', 'SIGTERM at once',
      { how: 'burst', synthetic: 1000 }, 'synthetic', sigterm],
    ['a line typed in one burst that the window is slow to hand over', 'SIGTERM at once',
      { how: 'burst', windowHeld: true }, 'windowheld', sigterm],
    ['a burst that a slow page is still taking', 'SIGTERM 3 s later', { ...slowPage, after: 3000 }, hundred, sigterm],
    ['a burst that a slow page is still taking', "the window manager's close 3 s later", { ...slowPage, after: 3000 },
      'jihgfedcba'.repeat(10), wmClose],
  ];
  for (const [what, ending, plan, typed, end] of ways) {
    it(`${what} is recorded once when ${ending} ends the program`, async () => {
      const kept = record();
      const seen = await oneStart(plan, typed, end);
      assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
      assert.equal(seen.end.focused, true, 'the field had lost the focus before the end');
      assert.ok(seen.end.line.endsWith(typed) && seen.end.line !== seen.end.stored, JSON.stringify(seen.end));
      assert.deepEqual(seen.before, kept, 'the line was recorded before the end');
      assert.deepEqual(record(), [...kept, seen.end.line], 'the record after the end');
    });
  }

  it("the window leaves the screen at once at the window manager's close, the page still takes its keys, and a start made meanwhile opens once the end is done", async () => {
    const kept = record();
    const typed = 'zyxwvutsrq'.repeat(10);
    const seen = await oneStart({ ...slowPage, again: true }, typed, wmClose);
    assert.ok(seen.hidden < 1000, `the window stayed ${seen.hidden} ms on the screen`);
    assert.deepEqual([seen.second.status, seen.second.signal], [0, null], seen.second.stderr);
    assert.deepEqual(seen.again, [...kept, seen.end.line], 'what the program opened again loaded');
  });

  it('a press on another balloon right after a burst waits for the keys typed before it', async () => {
    const kept = record();
    const typed = 'uvwxyzabcd'.repeat(4);
    const seen = await oneStart({ ...slowPage, row: 'ゴロウ！', press: '座ってるだけ', after: 4000 }, typed, ctrlQ);
    assert.match(seen.pressed ?? '', /座ってるだけ/, 'the balloon pressed is the one shown');
    assert.deepEqual(record(), [...kept, seen.end.line], 'the record after the press and the end');
  });

  it('the next start loads the lines, and a page that never answers does not hold the end', async () => {
    const kept = record();
    const seen = await oneStart({ how: 'hang' }, '', sigterm);
    assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
    assert.deepEqual(record(), kept);
  });
});
