// Busy loops that keep the machine's processors occupied while a bench
// measures: each a process spinning on the processor. They end with the bench
// however it ends, and on their own should the bench be killed outright.
import { spawn } from 'node:child_process';

// A loop looks up its parent now and then: once reparented, its bench is gone.
const spin = `const parent = process.ppid;
for (let i = 1; ; i += 1) if (i % 1e7 === 0 && process.ppid !== parent) process.exit(0);`;

// Starts `count` loops; the answer's `end` ends them (this process's exit does too).
export function startBusyLoops(count) {
  const loops = Array.from({ length: count }, () => spawn(process.execPath, ['-e', spin], { stdio: 'ignore' }));
  const end = () => {
    for (const loop of loops) if (loop.exitCode === null && loop.signalCode === null) loop.kill('SIGKILL');
  };
  process.on('exit', end);
  return { count, end };
}
