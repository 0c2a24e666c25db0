// The press export through GTK's own print dialog: the probe's page presses the
// export button, this side drives the dialog to Print to File with xdotool (the
// only printer without CUPS) and keeps each PDF the file printer writes.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync, renameSync, statSync, writeFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { join } from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { sleep, waitFor } from './live.mjs';

const xdotool = (env, ...args) => {
  try {
    return execFileSync('xdotool', args, { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch {
    return '';
  }
};
const dialogWindow = (env) => xdotool(env, 'search', '--name', '^(Print|印刷)$').split('\n')[0];

// The PDF is complete once the file printer has closed it: pdfinfo reads it and
// its size holds still.
function finishedPdf(file) {
  if (!existsSync(file)) return false;
  const size = statSync(file).size;
  try {
    execFileSync('pdfinfo', [file], { stdio: 'ignore' });
  } catch {
    return false;
  }
  return size > 0 && size === statSync(file).size;
}

// Picks Print to File with the keyboard and presses Print; tries again if keys
// reached the dialog before it was ready.
async function printToFile(env, output) {
  for (let attempt = 0; attempt < 4; attempt += 1) {
    const dialog = await waitFor('the print dialog', () => dialogWindow(env), 20000);
    await sleep(500);
    xdotool(env, 'windowfocus', '--sync', dialog);
    xdotool(env, 'key', '--delay', '150', 'Down', 'space');
    await sleep(500);
    xdotool(env, 'key', 'alt+p');
    try {
      await waitFor('the dialog to close', () => !dialogWindow(env), 5000);
    } catch {
      continue;
    }
    return waitFor('the PDF', () => finishedPdf(output), 30000);
  }
  throw new Error('the print dialog did not print to the file');
}

/** Page sizes in points, one per page. */
export function pdfPages(file) {
  const info = execFileSync('pdfinfo', ['-f', '1', '-l', '999', file], { encoding: 'utf8' });
  return [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
}

/** An opaque PNG of one colour, `size` pixels square, written to `file`. */
export function writeSolidPng(file, size, [r, g, b]) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: size }, () => [r, g, b]).flat())]);
  // Stored, not compressed: the agent's record is read for pictures of some size only.
  const pixels = deflateSync(Buffer.concat(Array.from({ length: size }, () => row)), { level: 0 });
  writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0)),
  ]));
}

/** How many images each page of the PDF draws, page by page. */
export function imagesPerPage(file) {
  const counts = pdfPages(file).map(() => 0);
  const list = execFileSync('pdfimages', ['-list', file], { encoding: 'utf8' });
  // Rows after the two header lines: page, num, type, ...; soft masks are not pictures.
  for (const row of list.split('\n').slice(2)) {
    const [page, , type] = row.trim().split(/\s+/);
    if (type === 'image') counts[Number(page) - 1] += 1;
  }
  return counts;
}

/** Which sides of each page have ink within about a millimetre of the edge. */
export function inkedEdges(file, dir) {
  execFileSync('pdftoppm', ['-r', '36', '-gray', file, join(dir, 'edge')]);
  return pdfPages(file).map((_, i) => {
    const pgm = readFileSync(join(dir, `edge-${i + 1}.pgm`));
    const header = pgm.toString('latin1').match(/^P5\s+(\d+)\s+(\d+)\s+\d+\s/);
    const width = Number(header[1]);
    const height = Number(header[2]);
    const px = (x, y) => pgm[header[0].length + y * width + x];
    // Two pixels at 36 dpi: the page box is rounded to whole points, so the
    // last pixel may lie half outside the sheet.
    const inked = (n, at) => Array.from({ length: n }, (_, k) => [at(k, 0), at(k, 1)]).flat().some((v) => v < 128);
    return {
      top: inked(width, (x, d) => px(x, d)),
      bottom: inked(width, (x, d) => px(x, height - 1 - d)),
      left: inked(height, (y, d) => px(d, y)),
      right: inked(height, (y, d) => px(width - 1 - d, y)),
    };
  });
}

/**
 * Runs `script` in the probe and prints each export it asks for. Resolves with
 * the script's result and the PDF of each export, named by the step.
 */
export function pressPrint({ probeBin, script, env, dir }) {
  return new Promise((resolve, reject) => {
    const child = spawn(probeBin, [script], { env, cwd: env.HOME, stdio: ['pipe', 'pipe', 'pipe'] });
    const pdfs = {};
    let stderr = '';
    let result = null;
    let failure = null;
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const lines = createInterface({ input: child.stdout });
    lines.on('line', async (line) => {
      if (line.startsWith('PROBE')) result = line;
      if (!line.startsWith('STEP ')) return;
      const { print } = JSON.parse(line.slice('STEP '.length));
      try {
        const output = join(env.HOME, 'output.pdf');
        await printToFile(env, output);
        pdfs[print] = join(dir, `${print}.pdf`);
        renameSync(output, pdfs[print]);
        child.stdin.write('printed\n');
      } catch (error) {
        failure = error;
        child.kill('SIGKILL');
      }
    });
    child.on('exit', (status) => {
      if (failure) return reject(failure);
      if (!result?.startsWith('PROBE ')) return reject(new Error(`no probe result (${status}): ${result}\n${stderr}`));
      resolve({ page: JSON.parse(result.slice('PROBE '.length)), pdfs });
    });
  });
}
