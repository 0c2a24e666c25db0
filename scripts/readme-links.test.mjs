// The project's own Markdown: every relative link names a file or folder that
// exists, written as a Markdown link or as a relative path in backticks, and
// the top README's table has a row for each folder of the tree.
// Run with: node --test scripts/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const skipped = /^(node_modules|build.*|dist|\..*)$/;

function markdownFiles(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    if (skipped.test(entry.name)) return [];
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return markdownFiles(path);
    return entry.name.endsWith('.md') ? [path] : [];
  });
}

/** The relative targets a Markdown text names, anchors dropped. */
export function relativeTargets(text) {
  const links = [...text.matchAll(/\]\(([^)\s]+)\)/g)].map((m) => m[1]);
  const quoted = [...text.matchAll(/`(\.\.?\/[^`\s]+)`/g)].map((m) => m[1]);
  return [...links, ...quoted]
    .filter((target) => !/^([a-z][a-z+.-]*:|#)/i.test(target))
    .map((target) => target.replace(/#.*$/, ''))
    .filter((target) => target !== '');
}

test('reads links and relative paths in backticks, never addresses or anchors', () => {
  const text = [
    'See [the bridge](../host/BRIDGE.md#replies), `../BRIDGE.md` and [top](#top).',
    'Also <https://example.org>, [mail](mailto:a@b.c), `web/dist` and `./x.md`.',
  ].join('\n');
  assert.deepEqual(relativeTargets(text), ['../host/BRIDGE.md', '../BRIDGE.md', './x.md']);
});

test('every relative link in the project\'s Markdown resolves', () => {
  const files = markdownFiles(root);
  assert.ok(files.some((f) => relative(root, f) === 'README.md'), 'the top README is found');
  const broken = files.flatMap((file) =>
    relativeTargets(readFileSync(file, 'utf8'))
      .filter((target) => !existsSync(join(dirname(file), target)))
      .map((target) => `${relative(root, file)}: ${target}`),
  );
  assert.deepEqual(broken, []);
});

/** The folders a README's table has rows for: the first cells that name a folder. */
export function tableFolders(text) {
  return [...text.matchAll(/^\| `([^`]+)\/` \|/gm)].map((m) => m[1]);
}

test('reads the folder rows of a table, not its files or other cells', () => {
  const text = ['| folder | what |', '|---|---|', '| `main.cpp` | the program |', '| `web/` | the `ui/` |', '| `.ci/` | CI |'].join('\n');
  assert.deepEqual(tableFolders(text), ['web', '.ci']);
});

test('the top README\'s table has a row for every folder at the top of the tree', () => {
  const tracked = execFileSync('git', ['ls-files'], { cwd: root, encoding: 'utf8' }).split('\n');
  const folders = new Set(tracked.filter((path) => path.includes('/')).map((path) => path.split('/')[0]));
  const rows = tableFolders(readFileSync(join(root, 'README.md'), 'utf8'));
  assert.deepEqual([...folders].filter((folder) => !rows.includes(folder)), []);
});
