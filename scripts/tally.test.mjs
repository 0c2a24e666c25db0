// The test command's counting: every failure shows, nothing counts twice.
// Run with: node --test scripts/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { failedOutputs, junitCounts, vitestCounts } from './tally.mjs';

const tally = join(dirname(fileURLToPath(import.meta.url)), 'tally.mjs');
const passing = (title) => ({ title, status: 'passed' });

test('Vitest: a file that fails to load, a failed test, a run that failed with nothing failed', () => {
  const loaded = { name: 'kit/store.test.ts', status: 'passed', assertionResults: [passing('a'), passing('b')] };
  const cases = [
    // As Vitest reports a test file whose import cannot be found.
    [{ numPassedTests: 2, numFailedTests: 0, success: false,
      testResults: [{ name: 'kit/broken.test.ts', status: 'failed', assertionResults: [] }, loaded] }, 2, 1],
    [{ numPassedTests: 1, numFailedTests: 1, success: false,
      testResults: [{ name: 'kit/one.test.ts', status: 'failed',
        assertionResults: [passing('a'), { title: 'b', status: 'failed' }] }] }, 1, 1],
    [{ numPassedTests: 2, numFailedTests: 0, success: false, testResults: [loaded] }, 2, 1],
    [{ numPassedTests: 2, numFailedTests: 0, success: true, testResults: [loaded] }, 2, 0],
  ];
  for (const [report, passed, failed] of cases) {
    assert.deepEqual(vitestCounts(report), { passed, failed }, JSON.stringify(report));
  }
});

test('CTest: a whole test binary counts as its cases, and a crash after them as one failure more', () => {
  const dir = mkdtempSync(join(tmpdir(), 'morv-tally-'));
  try {
    const gtest = (tests, failures) =>
      `<?xml version="1.0" encoding="UTF-8"?>\n<testsuites tests="${tests}" failures="${failures}" disabled="0" errors="0" name="AllTests">\n</testsuites>\n`;
    writeFileSync(join(dir, 'text.shard0.xml'), gtest(14, 0));
    writeFileSync(join(dir, 'store.shard1.xml'), gtest(20, 2));
    writeFileSync(join(dir, 'art.shard2.xml'), gtest(9, 0));
    const testcase = (name, status) => `\t<testcase name="${name}" classname="${name}" time="1" status="${status}">\n\t</testcase>\n`;
    const junit = `<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="7" failures="4">\n${[
      testcase('text.shard0', 'run'),
      testcase('store.shard1', 'fail'),
      testcase('art.shard2', 'fail'), // every case passed, then the sanitizer's report at exit
      testcase('host.shard0', 'fail'), // ended before it wrote its cases
      testcase('window.desktop.press', 'run'),
      testcase('window.desktop.menu', 'fail'),
      testcase('host.Table/Paper.Refuses/&quot;A4&quot;', 'notrun'),
    ].join('')}</testsuite>\n`;
    assert.deepEqual(junitCounts(junit, dir), { passed: 14 + 18 + 9 + 1 + 1, failed: 2 + 1 + 1 + 1 });
    assert.deepEqual(junitCounts(junit), { passed: 3, failed: 4 });
    assert.deepEqual(junitCounts('<testsuite name="(empty)" tests="0" failures="0">\n</testsuite>\n'), { passed: 0, failed: 1 });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('CTest: what each failed test printed, its last lines, unescaped; passed tests stay out', () => {
  const lines = Array.from({ length: 100 }, (_, i) => `line ${i} &lt;ok&gt; &amp;`).join('\n');
  const junit = `<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="3" failures="2">
\t<testcase name="window.desktop.start" classname="window.desktop.start" time="9" status="fail">
\t\t<failure message=""/>
\t\t<system-out>${lines}\n</system-out>
\t</testcase>
\t<testcase name="window.desktop.menu" classname="window.desktop.menu" time="1" status="run">
\t\t<system-out>fine</system-out>
\t</testcase>
\t<testcase name="store.shard0" classname="store.shard0" time="1" status="fail">
\t\t<failure message=""/>
\t</testcase>
</testsuite>\n`;
  const [start, store, ...rest] = failedOutputs(junit, 3);
  assert.deepEqual(rest, []);
  assert.deepEqual(start, { name: 'window.desktop.start', tail: 'line 97 <ok> &\nline 98 <ok> &\nline 99 <ok> &' });
  assert.deepEqual(store, { name: 'store.shard0', tail: '' });
});

test('a report that is missing or unreadable counts as one failure', () => {
  const dir = mkdtempSync(join(tmpdir(), 'morv-tally-'));
  try {
    writeFileSync(join(dir, 'cut.json'), '{"numPassedTests": 3,');
    for (const [kind, file] of [['vitest', 'none.json'], ['vitest', 'cut.json'], ['junit', 'none.xml'], ['e2e', 'none.json']]) {
      const out = execFileSync(process.execPath, [tally, kind, join(dir, file)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
      assert.equal(out.trim(), '0 1', `${kind} ${file}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
