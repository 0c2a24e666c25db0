import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { classNamesIn, classNamesInCss } from './classes';
import { STYLE_FILES } from './index';

const here = import.meta.dirname;
const adapters = join(here, '..');

// Markers that views set for tests or hand-over and that need no look.
const UNSTYLED = new Set(['art-pane-pending']);

function viewSources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return viewSources(path);
    return name.endsWith('.tsx') && !name.includes('.test.') ? [path] : [];
  });
}

const sheet = new Set(STYLE_FILES.flatMap((f) => [...classNamesInCss(readFileSync(join(here, f), 'utf8'))]));

describe('reading class names', () => {
  it.each([
    ['<div className="msg user">', ['msg', 'user']],
    ["<p className={open ? 'ok open' : 'ok'}>", ['ok', 'open']],
    ["<i className={classes('pwrap', sel && 'sel')}>", ['pwrap', 'sel']],
    ["<i className={theme === 'white' ? 'rstage' : `rstage ${theme}`}>", ['rstage']],
    ['<code className={`language-${lang}`}>', []],
    ['<svg><rect className="trim" /></svg>', ['trim']],
    ['<div title="a b" data-x={"c"}>', []],
  ])('%s', (source, names) => {
    expect([...classNamesIn(source)].sort()).toEqual([...names].sort());
  });

  it('reads selectors, not values or comments', () => {
    const css = '/* .gone */ .a .b-c:hover, .d.e > x { font-size: .92em; width: 0.5px } @media print { .f { zoom: 1 } }';
    expect([...classNamesInCss(css)].sort()).toEqual(['a', 'b-c', 'd', 'e', 'f']);
  });
});

describe('the sheet', () => {
  it('imports every style file of its folder', () => {
    const onDisk = readdirSync(here).filter((f) => f.endsWith('.css')).sort();
    expect([...STYLE_FILES].sort()).toEqual(onDisk);
  });

  it('styles every class the views use', () => {
    const missing = viewSources(adapters).flatMap((file) =>
      [...classNamesIn(readFileSync(file, 'utf8'))]
        .filter((name) => !sheet.has(name) && !UNSTYLED.has(name))
        .map((name) => `${file.slice(adapters.length + 1)}: ${name}`),
    );
    expect(missing).toEqual([]);
  });
});
