// The studio's real window under Xvfb, started twice on one temporary home,
// the press export through the system's print dialog, plus the failed starts:
// a database of a newer version, and no display.
// Usage: node [--test-name-pattern=<group>] desktop_test.mjs <probe binary> <morvelta binary>
//        <folder of probe scripts> <folder holding the stand-in agent `codex`>
// The checks come in groups (each a describe, on a home of its own); CTest runs
// each group as a test of its own, side by side, and lists them in CMakeLists.txt.
// With MORV_DESKTOP_SHOTS naming a folder, the window's screenshots are saved there.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  mkdirSync, existsSync, statSync, readFileSync, readdirSync, copyFileSync, writeFileSync, renameSync,
} from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { imagesPerPage, inkedEdges, pdfPages, pressPrint, writeSolidPng } from './press_print.mjs';
import {
  descendants, desktopSession, pressKey, probeResult, rightClick, runLive, runToEnd, running, screenshot, sleep,
  startBus, startProgram, studioEnvironment, studioWindow, visibleWindows, waitFor, xdotool,
} from './live.mjs';

const [probeBin, appBin, scripts, standInDir] = process.argv.slice(2);
const session = desktopSession('morv-desktop-');

async function probe(home, script, env = studioEnvironment(session.display, home)) {
  return probeResult(await runToEnd(probeBin, [join(scripts, script)], env));
}

// Runs a probe script whose steps the test carries out: each step's message goes
// to `onStep` with the window and the menus so far, and the page waits until it
// is done. Collects the right-click menus the window showed.
async function probeLive(home, script, args, onStep, env = studioEnvironment(session.display, home)) {
  const { display } = session;
  const menus = [];
  const acting = [];
  const result = await runLive(probeBin, [join(scripts, script), ...args], env, (line, answer) => {
    if (line.startsWith('MENU')) menus.push(line.slice(4).trim().split(',').filter(Boolean).map(Number));
    if (!line.startsWith('STEP ')) return;
    const step = JSON.parse(line.slice('STEP '.length));
    acting.push(studioWindow(display).then((window) => onStep(step, window, menus)).finally(() => answer('done')));
  });
  await Promise.all(acting);
  return { out: probeResult(result), menus };
}

const shots = process.env.MORV_DESKTOP_SHOTS;
// The web view's stock menu actions.
const NAVIGATION = { back: 10, forward: 11, stop: 12, reload: 13 };
const EDITING = { copy: 14, cut: 15, paste: 16, selectAll: 18 };

const sqlite = (db, sql) => execFileSync('sqlite3', ['-readonly', db, sql], { encoding: 'utf8' }).trim();

describe('start', () => {
  const home = () => join(session.root, 'studio');
  const dataDir = () => join(home(), 'data', 'app.morvelta.desktop');
  const db = () => join(dataDir(), 'events.sqlite3');
  let first;
  it('first start serves the page and answers the bridge', async () => {
    first = await probe(home(), 'first_run.js');
    assert.equal(first.hasBridge, true);
    assert.equal(first.href, 'morvelta-app://app/index.html');
    assert.equal(first.title, 'morvelta');
    assert.ok(first.rendered > 0, 'the interface rendered nothing');
    assert.deepEqual(first.version, { resolved: '0.1.2' });
    assert.deepEqual(first.storePath, { resolved: db() });
    assert.deepEqual(first.append, { resolved: null });
    assert.deepEqual(first.loaded.resolved.map((e) => e.id), ['0193f0a0-0000-7000-8000-000000000001']);
    assert.deepEqual(first.available, { resolved: false });
  });
  it('rejections: a duplicate as the store object, others as texts', () => {
    assert.deepEqual(first.duplicate, { rejected: { kind: 'duplicate', ids: ['0193f0a0-0000-7000-8000-000000000001'] } });
    assert.match(first.unknown.rejected, /morv_nope/);
    assert.match(first.badArgs.rejected, /morv_events_load.*workId/);
  });
  it('assets come with their content types; unknown paths are 404', () => {
    assert.deepEqual(first.index, { status: 200, type: 'text/html; charset=utf-8' });
    assert.equal(first.module.status, 200);
    assert.match(first.module.type, /^text\/javascript/);
    assert.equal(first.missing.status, 404);
  });
  it('the window keeps to its origin', () => {
    assert.equal(first.afterLink, 'morvelta-app://app/index.html');
    assert.equal(first.frameHref, 'about:blank');
  });
  it('only the top document may call: a sandboxed frame is refused', () => {
    assert.ok(Array.isArray(first.framed), JSON.stringify(first.framed));
    for (const answer of first.framed) {
      const { ok, error } = JSON.parse(answer);
      assert.equal(ok, false, answer);
      assert.match(error, /呼び出せない/);
    }
  });
  it('the database file holds the event (sqlite3)', () => {
    assert.equal(sqlite(db(), 'PRAGMA user_version'), '1');
    assert.equal(sqlite(db(), 'SELECT id, work_id, actor_kind FROM events'),
      '0193f0a0-0000-7000-8000-000000000001|w-desktop|user');
    assert.equal(statSync(dataDir()).mode & 0o777, 0o700);
    assert.ok(statSync(join(dataDir(), 'art')).isDirectory());
    assert.ok(!existsSync(join(home(), 'home', '.codex')), 'the agent home is not created at start');
  });
  it('a restart loads the event and keeps the language', async () => {
    const second = await probe(home(), 'second_run.js');
    assert.deepEqual(second.loaded.map((e) => e.payload.why), ['見開きで十分']);
    assert.deepEqual(second.workIds, ['w-desktop']);
    assert.equal(second.lang, 'en');
  });
  it('a large record comes whole through the app scheme; a guessed answer address is not served', async () => {
    const large = await probe(join(session.root, 'large'), 'large_answer_run.js');
    const pages = Array.from({ length: 600 }, (_, i) => i).join();
    for (const load of large.loads) {
      assert.equal(load.count, 600, JSON.stringify(load));
      assert.ok(load.bytes > 64 * 1024, `${load.bytes} bytes go the direct way`);
      assert.equal(load.pages, pages);
      assert.equal(load.same, true);
    }
    // Over several of the host's pages of 256 KiB: every event once, in order.
    const many = Array.from({ length: 1200 }, (_, i) => i).join();
    for (const load of large.paged) {
      assert.equal(load.count, 1200, JSON.stringify(load));
      assert.ok(load.bytes > 8 * 256 * 1024, `${load.bytes} bytes fit in a few pages`);
      assert.equal(load.pages, many);
      assert.equal(load.same, true);
    }
    assert.equal(large.guessed, 404);
  });
});

describe('art', () => {
  it('art: the stand-in agent draws, the image is stored by its sha256 and read back', async () => {
    const artHome = join(session.root, 'art');
    const env = studioEnvironment(session.display, artHome, { agent: standInDir });
    const art = await probe(artHome, 'art_run.js', env);
    assert.deepEqual(art.available, { resolved: true });
    const outcome = art.generated.resolved;
    assert.ok(outcome, `generate rejected: ${JSON.stringify(art.generated)}`);
    assert.equal(outcome.ok, 'true', JSON.stringify(outcome));
    assert.match(outcome.sha256, /^[0-9a-f]{64}$/);
    const artDir = join(artHome, 'data', 'app.morvelta.desktop', 'art');
    assert.deepEqual(readdirSync(artDir), [`${outcome.sha256}.png`]);
    const bytes = readFileSync(join(artDir, `${outcome.sha256}.png`));
    assert.equal(createHash('sha256').update(bytes).digest('hex'), outcome.sha256);
    assert.equal(outcome.bytes, bytes.length);
    assert.equal(art.read.resolved, `data:image/png;base64,${bytes.toString('base64')}`);
    assert.deepEqual(art.missing, { resolved: null });
    assert.ok(existsSync(join(artHome, 'home', '.codex', 'sessions')), 'the stand-in wrote no session record');
  });
});

describe('press', () => {
  it('press export: Print to File gives the press sheet with its art, again and after a change of bleed', async () => {
    const pressHome = join(session.root, 'press');
    mkdirSync(join(pressHome, 'home'), { recursive: true });
    const env = studioEnvironment(session.display, pressHome,
      { agent: standInDir, MORV_CODEX_IMAGE_FILE: join(pressHome, 'art.png') });
    writeSolidPng(env.MORV_CODEX_IMAGE_FILE, 64, [40, 90, 160]);
    const { page, pdfs } = await pressPrint({ probeBin, script: join(scripts, 'press_print.js'), env, dir: pressHome });
    assert.equal(page.sheets, 4);
    // p1-1 and p2-1 bleed off the top, p1-3 off no edge, p1-5 and p2-5 off the bottom.
    assert.deepEqual(page.shownArt, [3, 2, 0, 0]);
    for (const name of ['first', 'again']) {
      assert.deepEqual(imagesPerPage(pdfs[name]), page.shownArt, `${name}: images per page`);
    }
    // Pages of 257 mm drift by the rounding of their size, so a sliver of a
    // sheet's art may reach the next page too.
    const noBleed = imagesPerPage(pdfs['no-bleed']);
    assert.ok(page.shownArt.every((n, i) => noBleed[i] >= n), `no-bleed: images per page ${noBleed}`);
    assert.ok(page.hints.includes('印刷の窓で「ファイルに出力」を選びます。用紙は 188×263mm、余白はなしに設定してあります。'),
      JSON.stringify(page.hints));
    // WebKit's PDF writer rounds each page box to whole points. The sheet
    // without bleed is checked for its size only: WebKit's pagination may add
    // a blank last page to 257 mm sheets.
    const pt = (mm) => (mm * 72) / 25.4;
    for (const [name, [w, h], count] of [['first', [188, 263], 4], ['again', [188, 263], 4], ['no-bleed', [182, 257]]]) {
      const pages = pdfPages(pdfs[name]);
      if (count) assert.equal(pages.length, count, name);
      assert.ok(pages.length >= 4, name);
      for (const [pw, ph] of pages) {
        assert.ok(Math.abs(pw - pt(w)) <= 1 && Math.abs(ph - pt(h)) <= 1, `${name}: ${pw} x ${ph} pt`);
      }
    }
    // Unscaled and without margins, the bleeding panels run off every side of the sheet.
    const edges = inkedEdges(pdfs.first, pressHome);
    for (const side of ['top', 'right', 'bottom', 'left']) {
      assert.ok(edges.some((e) => e[side]), `nothing reaches the ${side} edge: ${JSON.stringify(edges)}`);
    }
    const pressDb = join(pressHome, 'data', 'app.morvelta.desktop', 'events.sqlite3');
    assert.equal(sqlite(pressDb, "SELECT count(*) FROM events WHERE type = 'press_exported'"), '3');
    assert.equal(sqlite(pressDb, "SELECT count(*) FROM events WHERE type = 'art_generated'"), '5');
  });
});

describe('menu', () => {
  it('right-click offers editing, never navigation; a reload from outside the page is refused', async () => {
    const { display } = session;
    let menusBeforeDraft = -1;
    const { out, menus } = await probeLive(join(session.root, 'menu'), 'menu_run.js', [], async (at, window, shown) => {
      // The page asks for the draft's click only once it has seen the plain one.
      if (at.plain) return rightClick(display, window, at.plain);
      await screenshot(display, shots, 'menu-plain');
      menusBeforeDraft = shown.length;
      await pressKey(display, 'Escape');
      await rightClick(display, window, at.draft);
      // A menu over plain text would have come before this one.
      await waitFor('the menu over the draft', () => shown.length > menusBeforeDraft, 30000);
      if (shots) await sleep(500);
      await screenshot(display, shots, 'menu-draft');
      await pressKey(display, 'Escape');
    });
    assert.deepEqual(out.clicked, ['DIV', 'TEXTAREA'], 'the page saw both right-clicks');
    assert.equal(menusBeforeDraft, 0, `a menu over plain text: ${JSON.stringify(menus)}`);
    assert.equal(menus.length, 1);
    for (const action of Object.values(EDITING)) assert.ok(menus[0].includes(action), `no ${action} in ${menus[0]}`);
    for (const action of Object.values(NAVIGATION)) assert.ok(!menus[0].includes(action), `${action} in ${menus[0]}`);
    assert.equal(out.stillHere, true);
    assert.equal(out.draft, '下書きのセリフ');
  });
});

describe('looks', () => {
  it('at 900x600 with an English system: times, badges, header controls, scroll bars, the composer and the drop-down as the interface draws them', async () => {
    const env = studioEnvironment(session.display, join(session.root, 'looks'), { LANG: 'en_US.UTF-8' });
    delete env.LC_ALL;
    delete env.LANGUAGE;
    const { out } = await probeLive(null, 'looks_run.js', ['0', '900x600'], (step) =>
      screenshot(session.display, shots, step.shot), env);
    assert.equal(out.language, 'en-US');
    assert.match(out.ja.time, /^\d\d:\d\d$/);
    assert.match(out.en.time, /^\d\d:\d\d\s[AP]M$/);
    for (const lang of ['ja', 'en']) {
      assert.deepEqual(out[lang].cutBadges, [], `${lang}: badges whose text is cut`);
      assert.deepEqual(out[lang].squeezed, [], `${lang}: header controls that break their own line`);
      assert.ok(out[lang].all.length > 0, `${lang}: nothing scrolls at 900x600`);
      assert.deepEqual(out[lang].covered, [], `${lang}: scroll bars over the content`);
    }
    // The Japanese hint and its example fill the composer's two rows, as in a browser.
    assert.equal(out.ja.composer.draft, '');
    assert.ok(out.ja.composer.lines <= out.ja.composer.rows, `the placeholder overflows: ${JSON.stringify(out.ja.composer)}`);
    assert.ok(Math.abs(out.reader.select - out.reader.bySheet) < 0.5, JSON.stringify(out.reader));
  });
});

describe('restart', () => {
  it('a restart during a slow agent run ends the agent, then the new program runs in place', async () => {
    const { root } = session;
    const restartHome = join(root, 'restart');
    const dump = join(root, 'restart-dump');
    const appDir = join(root, 'restart-app');
    const marker = join(root, 'restart-marker');
    mkdirSync(dump);
    mkdirSync(appDir);
    // The program runs from a copy, which is replaced while it runs, as an install does.
    const program = join(appDir, 'morvelta');
    copyFileSync(probeBin, program);
    const env = studioEnvironment(session.display, restartHome,
      { agent: standInDir, MORV_CODEX_SCENARIO: 'slow', MORV_CODEX_DUMP: dump });
    const app = startProgram(program, [join(scripts, 'restart_run.js')], env);
    try {
      await waitFor('the agent to start', () => existsSync(join(dump, 'pid')) && readFileSync(join(dump, 'pid'), 'utf8'));
      const agent = Number(readFileSync(join(dump, 'pid'), 'utf8'));
      assert.ok(running(agent), 'the stand-in agent is not running');
      const helpers = descendants(app.child.pid).filter((pid) => pid !== agent);
      writeFileSync(`${program}.new`, `#!/bin/sh\necho "$$" > '${marker}'\n`, { mode: 0o755 });
      renameSync(`${program}.new`, program);
      writeFileSync(join(restartHome, 'data', 'app.morvelta.desktop', 'art', `${'a'.repeat(64)}.png`), 'go');
      const end = await app.end(60000);
      assert.ok(end, `the restart did not end the program: ${app.seen.output}`);
      assert.deepEqual(end, { status: 0, signal: null }, app.seen.output);
      assert.equal(readFileSync(marker, 'utf8').trim(), String(app.child.pid), 'the new program did not run in place');
      assert.equal(running(agent), false, 'the agent outlived the restart');
      await waitFor('the old WebKit helpers to end', () => !helpers.some(running), 15000);
    } finally {
      app.child.kill('SIGKILL');
    }
  });
});

describe('instance', () => {
  it('one instance: a second launch ends and leaves one window; Ctrl+Q quits', async () => {
    const { display } = session;
    const bus = await startBus(join(session.root, 'single-bus'));
    const env = studioEnvironment(display, join(session.root, 'single'), { bus });
    const first = startProgram(appBin, [], env);
    try {
      await waitFor('the first window', () => visibleWindows(display).length === 1);
      const second = await runToEnd(appBin, [], env, 20000);
      assert.deepEqual([second.status, second.signal], [0, null], `the second launch did not end: ${second.stderr}`);
      assert.equal(first.child.exitCode, null, `the first instance ended: ${first.seen.stderr}`);
      const shown = visibleWindows(display);
      assert.equal(shown.length, 1, 'a second window opened');
      await xdotool(display, 'windowfocus', '--sync', shown[0], 'key', 'ctrl+q');
      assert.deepEqual(await first.end(30000), { status: 0, signal: null }, `Ctrl+Q did not quit: ${first.seen.stderr}`);
    } finally {
      first.child.kill('SIGKILL');
      bus.daemon.kill('SIGTERM');
    }
  });
});

describe('refusals', () => {
  it('a newer database ends the start with the store refusal, file kept', async () => {
    const newer = join(session.root, 'newer');
    const newerDir = join(newer, 'data', 'app.morvelta.desktop');
    mkdirSync(newerDir, { recursive: true });
    const newerDb = join(newerDir, 'events.sqlite3');
    execFileSync('sqlite3', [newerDb, 'CREATE TABLE kept (x); INSERT INTO kept VALUES (7); PRAGMA user_version = 2;']);
    const result = await runToEnd(appBin, [], studioEnvironment(session.display, newer), 60000);
    assert.notEqual(result.status, 0);
    assert.match(result.stderr, /^morvelta を起動できませんでした: .*user_version=2 > 1/m);
    assert.equal(sqlite(newerDb, 'PRAGMA user_version'), '2');
    assert.equal(sqlite(newerDb, "SELECT group_concat(name) FROM sqlite_master"), 'kept');
    assert.equal(sqlite(newerDb, 'SELECT x FROM kept'), '7');
  });

  it('without a display the start fails with the reason', async () => {
    const result = await runToEnd(appBin, [], studioEnvironment(null, join(session.root, 'nodisplay')), 60000);
    assert.notEqual(result.status, 0);
    assert.match(result.stderr, /^morvelta を起動できませんでした: \S/m);
  });
});
