#!/usr/bin/env node
// A local update service for trying the update flow by hand. It signs the
// given package with a key pair kept in --keys (made there on first use by the
// minisign tool; keep that folder outside the repository), serves the manifest
// and the package on 127.0.0.1 and prints the build settings that point a
// build at it.
//
//   node updater/tests/update_server.mjs --package build/morvelta \
//        --version 0.2.0 --keys /tmp/morv-update-keys [--port 8765] [--notes "…"]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({
  options: {
    package: { type: 'string' },
    version: { type: 'string' },
    keys: { type: 'string' },
    port: { type: 'string', default: '8765' },
    notes: { type: 'string' },
  },
});
if (!values.package || !values.version || !values.keys) {
  console.error('usage: update_server.mjs --package FILE --version X.Y.Z --keys DIR [--port N] [--notes TEXT]');
  process.exit(2);
}

mkdirSync(values.keys, { recursive: true });
const pub = join(values.keys, 'update.pub');
const key = join(values.keys, 'update.key');
if (!existsSync(key)) execFileSync('minisign', ['-G', '-W', '-p', pub, '-s', key], { stdio: 'ignore' });
const sig = join(values.keys, 'package.minisig');
// The trusted comment names the program, the version and the machine (see ../README.md).
const machine = execFileSync('uname', ['-m'], { encoding: 'utf8' }).trim();
const comment = `morvelta ${values.version} linux-${machine}`;
execFileSync('minisign', ['-S', '-s', key, '-m', values.package, '-x', sig, '-t', comment], { stdio: 'ignore' });

const pkg = readFileSync(values.package);
const base = `http://127.0.0.1:${values.port}`;
const manifest = {
  version: values.version,
  notes: values.notes ?? null,
  date: new Date().toISOString(),
  url: `${base}/packages/morvelta-${values.version}`,
  signature: readFileSync(sig).toString('base64'),
};

const parts = (v) => v.replace(/^v/, '').split(/[-+]/)[0].split('.').map(Number);
const newer = (a, b) => {
  const [x, y] = [parts(a), parts(b)];
  for (let i = 0; i < 3; i++) if (x[i] !== y[i]) return x[i] > y[i];
  return false;
};

createServer((req, res) => {
  const update = /^\/api\/app\/update\/[^/]+\/[^/]+\/([^/]+)$/.exec(req.url ?? '');
  console.log(req.method, req.url);
  if (update) {
    if (!newer(values.version, decodeURIComponent(update[1]))) return res.writeHead(204).end();
    return res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(manifest));
  }
  if (req.url === new URL(manifest.url).pathname) {
    return res.writeHead(200, { 'Content-Length': pkg.length, 'Content-Type': 'application/octet-stream' }).end(pkg);
  }
  res.writeHead(404).end('not here');
}).listen(Number(values.port), '127.0.0.1', () => {
  console.log(`serving ${values.version} on ${base}; build with:`);
  console.log(`  -DMORV_UPDATE_ENDPOINT='${base}/api/app/update/{{target}}/{{arch}}/{{current_version}}'`);
  console.log(`  -DMORV_UPDATE_PUBKEY='${readFileSync(pub).toString('base64')}'`);
});
