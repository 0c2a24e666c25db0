// Reading a program's memory once it has settled: a web process still laying
// out or painting the page after its load grows from one moment to the next,
// so a read at a fixed time after the load measures how busy the machine is.
import { readFileSync } from 'node:fs';
import { cpuTicks, descendants } from '../../testing/processes.mjs';
import { sleep } from '../../window/tests/desktop/live.mjs';

const intervalMs = 250;
// Quiet for a second: no process came or went, RSS moved by less than 1 MiB
// and the processes together used under a fifth of a core, in each interval.
// RSS, not PSS: the PSS of shared libraries moves whenever other programs on
// the machine map them or let them go.
const quietIntervals = 4;
const stillKiB = 1024;
const idleShare = 0.2;

function sample(pid) {
  const pids = [pid, ...descendants(pid)];
  let rssKiB = 0;
  let ticks = 0;
  for (const each of pids) {
    try {
      rssKiB += Number(/^Rss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${each}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
      ticks += cpuTicks(each) ?? 0;
    } catch { /* ended meanwhile */ }
  }
  return { pids, rssKiB, ticks };
}

// Resolves with the process tree of `pid` once it has settled, or at `capMs`:
// { pids, settledMs } where settledMs is null when the cap was reached.
export async function settled(pid, capMs = 20000) {
  const ticksPerInterval = (100 * intervalMs) / 1000;  // USER_HZ is 100 on Linux
  const started = Date.now();
  let last = sample(pid);
  let quiet = 0;
  while (Date.now() - started < capMs) {
    await sleep(intervalMs);
    const now = sample(pid);
    const still = now.pids.length === last.pids.length && Math.abs(now.rssKiB - last.rssKiB) < stillKiB
      && now.ticks - last.ticks <= idleShare * ticksPerInterval;
    quiet = still ? quiet + 1 : 0;
    last = now;
    if (quiet >= quietIntervals) return { pids: now.pids, settledMs: Date.now() - started };
  }
  return { pids: last.pids, settledMs: null };
}
