// Processes of the test and benchmark scripts, read from /proc: the one reader
// of /proc/<pid>/stat on the script side (base/proc_stat.hpp is the native one).
import { readdirSync, readFileSync } from 'node:fs';

// The state and parent in the text of a stat file: "pid (name) state parent
// ...", where the name may hold spaces and parentheses and its last ")" ends
// it. Null for a text of another shape.
export function parseProcStat(text) {
  const match = /^ (\S) (\d+)(?: |\n|$)/.exec(text.slice(text.lastIndexOf(')') + 1));
  return text.includes(')') && match ? { state: match[1], parent: Number(match[2]) } : null;
}

// Reads `pid`'s stat file through `parse`; null once the process is gone.
function readStat(pid, parse) {
  let text;
  try {
    text = readFileSync(`/proc/${pid}/stat`, 'utf8');
  } catch {
    return null;
  }
  return parse(text);
}

// The state and parent of `pid`, or null once it is gone.
export function procStat(pid) {
  return readStat(pid, parseProcStat);
}

// The processor time, user and system, in clock ticks (fields 14 and 15) in
// the text of a stat file; null for a text of another shape.
export function parseCpuTicks(text) {
  const end = text.lastIndexOf(')');
  const fields = end < 0 ? [] : text.slice(end + 2).split(' ');
  return fields.length > 12 && /^\d+$/.test(fields[11]) && /^\d+$/.test(fields[12])
    ? Number(fields[11]) + Number(fields[12]) : null;
}

// The processor time `pid` has used so far, in clock ticks, or null once it is gone.
export function cpuTicks(pid) {
  return readStat(pid, parseCpuTicks);
}

// True while `pid` runs: not gone, and not ended while its parent has yet to reap it.
export function running(pid) {
  const stat = procStat(pid);
  return stat !== null && stat.state !== 'Z' && stat.state !== 'X';
}

// Every process below `pid` (the WebKit helpers, the agent), parents first.
export function descendants(pid) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = procStat(name);
    if (stat) parents.set(Number(name), stat.parent);
  }
  const found = [pid];
  for (let i = 0; i < found.length; i += 1) {
    for (const [child, parent] of parents) if (parent === found[i]) found.push(child);
  }
  return found.slice(1);
}

// What `pid` was started with: its command line's words and its environment
// (a Map; what the process set in it since does not show). Null once it is gone.
export function startedWith(pid) {
  const words = (name) => readFileSync(`/proc/${pid}/${name}`, 'utf8').split('\0').slice(0, -1);
  try {
    const env = new Map(words('environ').map((entry) => [entry.slice(0, entry.indexOf('=')), entry.slice(entry.indexOf('=') + 1)]));
    return { argv: words('cmdline'), env };
  } catch {
    return null;
  }
}

// WebKit's web process below `pid`, as it was started (see startedWith), or
// null while there is none.
export function webProcessBelow(pid) {
  return descendants(pid).map(startedWith).find((started) => started?.argv[0]?.endsWith('WebKitWebProcess')) ?? null;
}

// The processes below `pid` that ended and were never reaped.
export function zombies(pid) {
  return descendants(pid).filter((child) => procStat(child)?.state === 'Z');
}
