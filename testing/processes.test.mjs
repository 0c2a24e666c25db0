import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { cpuTicks, parseCpuTicks, parseProcStat, procStat, running, startedWith } from './processes.mjs';

const REST = ' 1234 1234 0 -1 4194560 ...\n';

test('a stat line gives the state and parent after the name\'s last ")"', () => {
  for (const [text, expected] of [
    [`1234 (bash) S 1200${REST}`, { state: 'S', parent: 1200 }],
    [`77 (WebKitWebProcess x) R 76${REST}`, { state: 'R', parent: 76 }],
    [`88 (a) Z 5 (b) S 42${REST}`, { state: 'S', parent: 42 }],
    [`9 ()) D 3${REST}`, { state: 'D', parent: 3 }],
    [`4242 (codex) Z 4000${REST}`, { state: 'Z', parent: 4000 }],
    [`2 (kthreadd) S 0${REST}`, { state: 'S', parent: 0 }],
    ['5 (x) S 17', { state: 'S', parent: 17 }],
  ]) assert.deepEqual(parseProcStat(text), expected, text);
});

test('a stat line of another shape gives nothing', () => {
  for (const text of ['', `1234 bash S 1200${REST}`, '1 (x)', '1 (x) S', '1 (x) S ', '1 (x) S x 1', '1 (x)S 1 1']) {
    assert.equal(parseProcStat(text), null, JSON.stringify(text));
  }
});

test('this process runs under its parent; a reaped child is gone', () => {
  assert.deepEqual(procStat(process.pid), { state: 'R', parent: process.ppid });
  assert.equal(running(process.pid), true);
  const child = spawnSync('sh', ['-c', 'echo $$'], { encoding: 'utf8' });
  const pid = Number(child.stdout.trim());
  assert.equal(procStat(pid), null);
  assert.equal(running(pid), false);
});

test('a stat line gives the processor time as user plus system ticks, after the name\'s last ")"', () => {
  const times = ' 0 0 0 0 0 0 0 0 0 0 7 5 0 0 20 0 1';
  for (const [text, expected] of [
    [`1234 (bash) S${times}\n`, 12],
    [`77 (a) b) R${times}`, 12],
    ['1 (x) S 1 1 1', null],
    [`1 x S${times}`, null],
    ['1 (x) S 0 0 0 0 0 0 0 0 0 0 x 5 0', null],
  ]) assert.equal(parseCpuTicks(text), expected, text);
  assert.equal(Number.isInteger(cpuTicks(process.pid)), true);
});

test('a process shows the words and environment it was started with, values with "=" whole', async () => {
  const child = spawn('sleep', ['30'], { env: { MORV_A: 'x=y', MORV_EMPTY: '' }, stdio: 'ignore' });
  try {
    // Until the exec, the child is still a copy of this process.
    let seen = startedWith(child.pid);
    for (let i = 0; i < 100 && seen?.argv[0] !== 'sleep'; i += 1) {
      await new Promise((done) => setTimeout(done, 20));
      seen = startedWith(child.pid);
    }
    assert.deepEqual(seen.argv, ['sleep', '30']);
    assert.deepEqual([...seen.env], [['MORV_A', 'x=y'], ['MORV_EMPTY', '']]);
  } finally {
    child.kill('SIGKILL');
    await new Promise((done) => child.on('exit', done));
  }
  assert.equal(startedWith(child.pid), null);
});
