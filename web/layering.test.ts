// The core never reaches the views, React, the DOM's globals or the bridge;
// only web/adapters may. Read the imports rather than trusting a sentence.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { describe, expect, it } from 'vitest';

const root = __dirname;
const skip = new Set(['node_modules', 'dist', 'adapters', 'e2e']);

function coreFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return skip.has(name) ? [] : coreFiles(path);
    return /\.(ts|tsx)$/.test(name) && !/\.test\.tsx?$/.test(name) && name !== 'vite.config.ts' ? [path] : [];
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
  art: ['events', 'model'],
  works: ['events', 'layout', 'model'],
  check: ['layout', 'model', 'text'],
  guide: ['events', 'kit', 'model', 'text'],
  studio: ['art', 'check', 'events', 'kit', 'layout', 'lettering', 'model', 'text', 'works'],
};

function folderOf(path: string): string {
  return relative(root, path).split(sep)[0];
}

// The file with its comments and string literals blanked out, so prose that
// mentions a window is not mistaken for a use of one.
function code(text: string): string {
  return text
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\/\/[^\n]*/g, '')
    .replace(/'(?:\\.|[^'\\\n])*'|"(?:\\.|[^"\\\n])*"|`(?:\\.|[^`\\])*`/g, "''");
}

describe('core layering', () => {
  const files = coreFiles(root);
  it('finds the core', () => {
    expect(files.length).toBeGreaterThan(50);
    const folders = new Set(files.map(folderOf));
    expect([...folders].sort()).toEqual(Object.keys(allowedImports).sort());
  });
  it.each(files.map((f) => [relative(root, f), f]))('%s stays UI-free', (_name, file) => {
    const text = readFileSync(file, 'utf8');
    const imports = [...text.matchAll(/from\s+['"]([^'"]+)['"]/g)].map((m) => m[1]);
    for (const source of imports) {
      expect(source).not.toMatch(/^react(-dom)?(\/|$)|adapters|lucide-react|react-markdown/);
    }
    const own = folderOf(file);
    for (const source of imports.filter((s) => s.startsWith('.'))) {
      const target = folderOf(resolve(dirname(file), source));
      if (target !== own) expect(allowedImports[own], `${own} imports ${target}`).toContain(target);
    }
    // A local of the same name (a report's `document` list) is not the global.
    const globals = ['document', 'window', 'localStorage', 'navigator'].filter(
      (name) => !new RegExp(`\\b(const|let|var)\\s+${name}\\b`).test(text),
    );
    expect(code(text)).not.toMatch(new RegExp(`\\b(${globals.join('|')})\\.|\\bwebkit\\b`));
  });
});
