// The real window under Xvfb: a line typed with the keyboard into a balloon's
// field, the field still holding the focus, is in the record once the program
// has been ended by Ctrl+Q, by the window manager's close or by SIGTERM, exactly
// once, and the next start on the same data loads it. A page that never
// answers does not keep the program from ending. The starts follow one
// another on the same data.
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

// One start on the data so far: types `typed` (nothing: the page hangs
// instead), then ends the program with `end` while the field has the focus.
async function oneStart(typed, end) {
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
        answer(typed ? 'type' : 'hang');
      } else if (step.click) {
        await xdotool(display, 'windowfocus', '--sync', window);
        await xdotool(display, 'mousemove', '--window', window, String(step.click.x), String(step.click.y),
          'sleep', '0.2', 'click', '1');
        answer('done');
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
  const ways = [
    ['Ctrl+Q', 'ctrlq', () => xdotool(session.display, 'key', 'ctrl+q')],
    ["the window manager's close", 'wmclose', (window) => closeWindow(session.display, closeBin, window)],
    ['SIGTERM', 'sigterm', (_window, child) => child.kill('SIGTERM')],
  ];
  for (const [how, typed, end] of ways) {
    it(`a line being typed is recorded once when ${how} ends the program`, async () => {
      const kept = record();
      const seen = await oneStart(typed, end);
      assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
      assert.equal(seen.end.focused, true, 'the field had lost the focus before the end');
      assert.ok(seen.end.line.endsWith(typed) && seen.end.line !== seen.end.stored, JSON.stringify(seen.end));
      assert.deepEqual(seen.before, kept, 'the line was recorded before the end');
      assert.deepEqual(record(), [...kept, seen.end.line], 'the record after the end');
    });
  }

  it('the next start loads the lines, and a page that never answers does not hold the end', async () => {
    const kept = record();
    const seen = await oneStart('', (_window, child) => child.kill('SIGTERM'));
    assert.deepEqual(seen.written, kept, 'what the page loaded at the start');
    assert.deepEqual(record(), kept);
  });
});
