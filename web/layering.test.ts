// The core never reaches the views, React or the bridge; only web/adapters
// may. The DOM's globals are kept out by tsconfig.core.json, which types the
// core without the DOM's library; this reads every import the compiler sees,
// side-effect and dynamic ones included.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const root = __dirname;
const skip = new Set(['node_modules', 'dist', 'adapters', 'e2e', 'testing']);

function coreFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return skip.has(name) ? [] : coreFiles(path);
    return /\.(ts|tsx)$/.test(name) && !/\.test\.tsx?$|\.d\.ts$/.test(name) && name !== 'vite.config.ts' ? [path] : [];
  });
}

// Which core folders each core folder may import. A new folder, or an import
// that crosses the layers another way, fails until this table says so.
const allowedImports: Record<string, string[]> = {
  model: [],
  kit: [],
  update: [],
  text: ['model'],
  layout: ['model'],
  events: ['model', 'text'],
  lettering: ['model'],
  art: ['events', 'model', 'text'],
  works: ['events', 'layout', 'model'],
  check: ['layout', 'model', 'text'],
  guide: ['events', 'kit', 'model', 'text'],
  studio: ['art', 'check', 'events', 'kit', 'layout', 'lettering', 'model', 'text', 'works'],
  views: ['art', 'check', 'layout', 'lettering', 'model', 'studio', 'text'],
};

// Packages the core may not name: the UI's, and zustand's React-bound entry
// (the core's store is built on `zustand/vanilla`).
const FORBIDDEN = /^(react|react-dom|lucide-react|react-markdown)(\/|$)|^zustand$|(^|\/)adapters(\/|$)/;

function folderOf(path: string): string {
  return relative(root, path).split(sep)[0];
}

/** Every module a file names: static, side-effect, re-export and dynamic imports. */
function importsOf(text: string): string[] {
  return ts.preProcessFile(text, true, true).importedFiles.map((f) => f.fileName);
}

// A new rule that cannot fail is no rule: each of these must be caught.
describe('the import reader', () => {
  it.each([
    ["import '../adapters/styles';", '../adapters/styles'],
    ["const m = await import('../adapters/bridge');", '../adapters/bridge'],
    ["export { x } from '../adapters/x';", '../adapters/x'],
    ["import { create } from 'zustand';", 'zustand'],
    ["import type { FC } from 'react';", 'react'],
  ])('sees %s', (text, source) => {
    expect(importsOf(text)).toContain(source);
    expect(source).toMatch(FORBIDDEN);
  });
  it('lets the vanilla store through', () => {
    expect('zustand/vanilla').not.toMatch(FORBIDDEN);
  });
});

describe('core layering', () => {
  const files = coreFiles(root);
  it('finds the core', () => {
    expect(files.length).toBeGreaterThan(50);
    const folders = new Set(files.map(folderOf));
    expect([...folders].sort()).toEqual(Object.keys(allowedImports).sort());
  });
  it.each(files.map((f) => [relative(root, f), f]))('%s stays UI-free', (_name, file) => {
    const imports = importsOf(readFileSync(file, 'utf8'));
    for (const source of imports) expect(source).not.toMatch(FORBIDDEN);
    const own = folderOf(file);
    for (const source of imports.filter((s) => s.startsWith('.'))) {
      const target = folderOf(resolve(dirname(file), source));
      if (target !== own) expect(allowedImports[own], `${own} imports ${target}`).toContain(target);
    }
  });
});

// The view folders import one another one way, so each can be read (and
// changed) knowing only the ones below it.
describe('view folders', () => {
  const views = join(root, 'adapters', 'views');
  const folderIn = (path: string) => relative(views, path).split(sep)[0];
  function files(dir: string): string[] {
    return readdirSync(dir).flatMap((name) => {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) return files(path);
      return /\.tsx?$/.test(name) && !/\.test\.tsx?$|\.test-data\.ts$/.test(name) ? [path] : [];
    });
  }
  const edges = new Map<string, Set<string>>();
  for (const dir of readdirSync(views).filter((n) => statSync(join(views, n)).isDirectory())) {
    for (const file of files(join(views, dir))) {
      for (const source of importsOf(readFileSync(file, 'utf8')).filter((s) => s.startsWith('.'))) {
        const target = resolve(dirname(file), source);
        if (relative(views, target).startsWith('..')) continue;
        const to = folderIn(target);
        if (to !== dir && statSync(join(views, to), { throwIfNoEntry: false })?.isDirectory()) {
          edges.set(dir, (edges.get(dir) ?? new Set()).add(to));
        }
      }
    }
  }
  it('form no circle', () => {
    const circles: string[] = [];
    const walk = (at: string, path: string[]) => {
      for (const next of edges.get(at) ?? []) {
        if (next === path[0]) circles.push([...path, next].join(' → '));
        else if (!path.includes(next) && next > path[0]) walk(next, [...path, next]);
      }
    };
    for (const start of edges.keys()) walk(start, [start]);
    expect(circles).toEqual([]);
  });
});
