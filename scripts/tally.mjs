// Counts the passed and failed checks of one report of the test command.
// Usage: node tally.mjs junit <ctest JUnit file> [folder of gtest XML files]
//        node tally.mjs vitest <Vitest JSON file>
//        node tally.mjs e2e <end-to-end JSON file>
// Prints "<passed> <failed>". A report that is missing or unreadable counts as
// one failure, so that a step which wrote nothing still shows in the tally.
//        node tally.mjs failures <ctest JUnit file>...
// Prints the last lines each failed test printed: the run's log is read from
// its end, where the output of a test that failed early is long gone.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const attribute = (tag, name) => {
  const m = new RegExp(`\\s${name}="([^"]*)"`).exec(tag);
  return m ? m[1] : null;
};
const unescape = (text) =>
  text.replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');

// A gtest XML file of one test binary (or a shard of one): its cases.
export function gtestCounts(xml) {
  const top = /<testsuites\b[^>]*>/.exec(xml);
  if (!top) return null;
  const tests = Number(attribute(top[0], 'tests'));
  const failed = Number(attribute(top[0], 'failures') ?? 0) + Number(attribute(top[0], 'errors') ?? 0);
  if (!Number.isInteger(tests)) return null;
  return { passed: tests - failed, failed };
}

// CTest's JUnit report. A test that ran a whole gtest binary (it wrote
// <folder>/<test name>.xml) counts as that binary's cases; a failed test whose
// cases all passed (a crash, a sanitizer report at exit, a time-out) is one
// failure more.
export function junitCounts(xml, gtestDir = null) {
  let passed = 0;
  let failed = 0;
  const cases = xml.match(/<testcase\b[^>]*>/g) ?? [];
  for (const tag of cases) {
    const name = unescape(attribute(tag, 'name') ?? '');
    const status = attribute(tag, 'status');
    // CTest marks a failure "fail"; "run", "notrun" (skipped) and "disabled" count as before.
    const ok = status !== 'fail';
    const file = gtestDir && join(gtestDir, `${name}.xml`);
    const inner = file && existsSync(file) ? gtestCounts(readFileSync(file, 'utf8')) : null;
    if (inner) {
      passed += inner.passed;
      failed += inner.failed + (!ok && inner.failed === 0 ? 1 : 0);
    } else if (ok) {
      passed += 1;
    } else {
      failed += 1;
    }
  }
  if (cases.length === 0) failed += 1;
  return { passed, failed };
}

// Vitest's JSON report. A test file that fails to load has no failed test of
// its own, only a failed file: it counts as one failure.
export function vitestCounts(report) {
  let failed = report.numFailedTests ?? 0;
  for (const file of report.testResults ?? []) {
    const own = (file.assertionResults ?? []).filter((a) => a.status === 'failed').length;
    if (file.status === 'failed' && own === 0) failed += 1;
  }
  if (report.success === false && failed === 0) failed = 1;
  return { passed: report.numPassedTests ?? 0, failed };
}

// The failed tests of a CTest JUnit report, each with the last `lines` lines
// of what it printed.
export function failedOutputs(xml, lines = 60) {
  const failed = [];
  for (const [, tag, body] of xml.matchAll(/(<testcase\b[^>]*>)([\s\S]*?)<\/testcase>/g)) {
    if (attribute(tag, 'status') !== 'fail') continue;
    const out = /<system-out>([\s\S]*?)<\/system-out>/.exec(body);
    const text = out ? unescape(out[1]).trimEnd() : '';
    failed.push({ name: unescape(attribute(tag, 'name') ?? ''), tail: text.split('\n').slice(-lines).join('\n') });
  }
  return failed;
}

export function e2eCounts(report) {
  return { passed: report.passed ?? 0, failed: report.failed ?? 1 };
}

function printFailures(files) {
  for (const file of files) {
    if (!existsSync(file)) continue;
    for (const { name, tail } of failedOutputs(readFileSync(file, 'utf8'))) {
      console.log(`-- ${name} (${file}), its last lines:`);
      console.log(tail || '(it printed nothing)');
    }
  }
}

function main(args) {
  const [kind, file, dir] = args;
  if (kind === 'failures') return printFailures(args.slice(1));
  let counts;
  try {
    const text = readFileSync(file, 'utf8');
    if (kind === 'junit') counts = junitCounts(text, dir);
    else if (kind === 'vitest') counts = vitestCounts(JSON.parse(text));
    else if (kind === 'e2e') counts = e2eCounts(JSON.parse(text));
    else throw new Error(`unknown report kind ${kind}`);
  } catch (error) {
    console.error(`tally: ${file}: ${error.message}`);
    counts = { passed: 0, failed: 1 };
  }
  console.log(`${counts.passed} ${counts.failed}`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) main(process.argv.slice(2));
