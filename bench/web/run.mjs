// Runs every *.bench.ts here with TypeScript loaded by tsx from web/'s packages.
// Usage: cd web && npm run bench
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..', '..', 'web');
const benches = readdirSync(here).filter((f) => f.endsWith('.bench.ts')).sort();
let failed = false;
for (const file of benches) {
  const run = spawnSync(process.execPath, ['--import', 'tsx', join(here, file)], { cwd: web, stdio: 'inherit' });
  if (run.status !== 0) failed = true;
}
process.exit(failed ? 1 : 0);
