// Browser end-to-end: the built bundle in Chromium with the in-memory record.
// Each test gets a fresh browser context; `base` is the served bundle's address.

import { expectText, open } from './helpers.mjs';
import { studioUseTests } from './studio-use.mjs';
import { letteringKeepsTests } from './lettering-keeps.mjs';
import { paneFitTests } from './panes-fit.mjs';
import { readerTests } from './reader.mjs';

// Badges of the record, the tabs, the panels, the account and the guide.
const BADGES = '.ev .who, .tab-count, .pwrap .flag, .qv-avatar, .qv-guide-avatar, .qv-guide-launch-mark';

async function expectNoCutBadges(page) {
  const cut = await page.evaluate((selector) =>
    [...document.querySelectorAll(selector)]
      .filter((b) => b.scrollWidth > b.clientWidth + 0.5 || b.scrollHeight > b.clientHeight + 0.5)
      .map((b) => b.textContent), BADGES);
  if (cut.length) throw new Error(`badge texts cut: ${JSON.stringify(cut)}`);
}

export const tests = [
  {
    name: 'opens on the first work in Japanese with the in-memory record and nothing recorded',
    async run({ page, base, shot }) {
      await open(page, base);
      await expectText(page, '.work-header-title', /代打/);
      await expectText(page, '.store-line', /ブラウザで開いています/);
      await expectText(page, '.split', /記録なし/);
      await expectText(page, '.tabs .on', /コマ割り/);
      await shot?.('studio');
    },
  },
  {
    name: 'the address opens the stage it names, exactly',
    async run({ page, base }) {
      await open(page, base, '?stage=check');
      await expectText(page, '.tabs .on', /検査/);
      await open(page, base, '?stage=Check');
      await expectText(page, '.tabs .on', /コマ割り/);
    },
  },
  {
    name: 'taking a proposal in the chat records one event by the author',
    async run({ page, base, shot }) {
      await open(page, base);
      await page.locator('.msg .acts button').first().click();
      await expectText(page, '.split', /人 100%（1件）/);
      await expectText(page, '.ev', /\//);
      await shot?.('taken');
    },
  },
  {
    name: 'in either language the record writes its times that way, whatever the browser locale, and badge texts fit',
    locale: 'en-US',
    async run({ page, base, shot }) {
      await open(page, base);
      await page.locator('.langswitch button', { hasText: '日本語' }).click();
      await page.locator('.msg .acts button').first().click();
      await expectText(page, '.ev .t', /^\d\d:\d\d$/);
      await expectNoCutBadges(page);
      await page.locator('.langswitch button', { hasText: 'English' }).click();
      await expectText(page, '.ev .t', /^\d\d:\d\d\s[AP]M$/);
      await expectText(page, '.ev .who', /^Human$/);
      await expectNoCutBadges(page);
      await shot?.('record-en');
    },
  },
  {
    name: 'the reader drop-down is the size the style sheet gives it',
    async run({ page, base }) {
      await open(page, base);
      await page.locator('.preview-row button').click();
      const { height, bySheet } = await page.locator('.rbar select').evaluate((select) => {
        const s = getComputedStyle(select);
        const px = (...names) => names.reduce((sum, name) => sum + parseFloat(s[name]), 0);
        return {
          height: select.getBoundingClientRect().height,
          bySheet: px('lineHeight', 'paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth'),
        };
      });
      if (!(Math.abs(height - bySheet) < 0.5)) throw new Error(`drop-down ${height}px high, the sheet says ${bySheet}px`);
    },
  },
  {
    name: 'the language switch changes every text and survives a reload',
    async run({ page, base }) {
      await open(page, base);
      await page.locator('.langswitch button', { hasText: 'English' }).click();
      await expectText(page, '.store-line', /Running in a browser/);
      await page.reload();
      await page.locator('.work-header-title').waitFor();
      await expectText(page, '.store-line', /Running in a browser/);
      await expectText(page, '.tabs .on', /Panels/);
    },
  },
  {
    name: 'dragging a balloon in the lettering stage records its new place',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=letter');
      const balloon = page.locator('.letters .balloon').first();
      const box = await balloon.boundingBox();
      if (!box) throw new Error('no balloon drawn');
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2 - 30, box.y + box.height / 2 + 20, { steps: 5 });
      await page.mouse.up();
      await expectText(page, '.ev', /lettering \/ letter_placed/);
      await expectText(page, '.split', /1件/);
      await shot?.('lettered');
    },
  },
  {
    name: 'switching works shows the other work and its empty record',
    async run({ page, base }) {
      await open(page, base);
      await page.locator('.work-list .work', { hasText: '持ち手' }).click();
      await expectText(page, '.work-header-title', /持ち手/);
      await expectText(page, '.work-list .work.on', /持ち手/);
    },
  },
  {
    name: 'the reader opens full-screen and closes on Escape',
    async run({ page, base, shot }) {
      await open(page, base);
      await page.locator('.work-header-actions button', { hasText: '読む' }).first().click();
      await page.locator('.reader').waitFor();
      await shot?.('reader');
      await page.keyboard.press('Escape');
      await page.locator('.reader').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'exporting for press records the export and opens printing',
    async run({ page, base }) {
      await page.addInitScript(() => {
        window.print = () => {
          window.__printed = (window.__printed ?? 0) + 1;
        };
      });
      await open(page, base, '?stage=press');
      await page.locator('.pill.go', { hasText: '入稿用に書き出す' }).click();
      await expectText(page, '.ev', /press_exported/);
      const printed = await page.evaluate(() => window.__printed);
      if (printed !== 1) throw new Error(`print opened ${printed} times`);
    },
  },
];

// A stand-in for the desktop host: art can run, and an update is on offer.
// The art run and the install wait until the test releases them.
function fakeDesktop() {
  const events = [];
  let pending = [];
  window.__host = { restarted: false, push: (e) => pending.push(e) };
  window.__MORV_BRIDGE__ = {
    invoke: async (cmd, args) => {
      switch (cmd) {
        case 'morv_store_path': return '/tmp/events.sqlite3';
        case 'morv_events_load': return events.filter((e) => e.workId === args.workId);
        case 'morv_events_load_context': return [];
        case 'morv_events_append': events.push(...args.events); return null;
        case 'morv_work_ids': return [];
        case 'morv_art_available': return true;
        case 'morv_art_generate': return new Promise((resolve) => { window.__host.drawn = resolve; });
        case 'morv_art_read': return 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
        case 'app_version': return '0.1.0';
        case 'plugin:updater|check': return { rid: 1, version: '0.2.0', date: null, body: null };
        case 'plugin:updater|download_and_install': return new Promise((resolve) => { window.__host.installed = () => resolve(null); });
        case 'plugin:updater|progress': { const out = pending; pending = []; return out; }
        case 'plugin:updater|restored': return window.__restoredAtStart === true;
        case 'plugin:process|restart': window.__host.restarted = true; return null;
        default: throw new Error(`unknown command ${cmd}`);
      }
    },
  };
}

const viewTests = [
  {
    name: 'the guide answers a starter of the stage and hands a work question to the studio chat',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=rough');
      await page.getByTestId('guide-launch').click();
      await page.getByTestId('guide-starter').filter({ hasText: 'ラフはいつ出せますか' }).click();
      await expectText(page, '[data-testid=guide-message][data-role=assistant]', /Codex CLI/);
      await page.getByTestId('guide-input').fill('構図が弱い');
      await page.getByTestId('guide-input').press('Enter');
      const handoff = page.locator('[data-testid^=app-link-m-]');
      await expectText(page, '[data-testid^=app-link-m-]', /左のチャットへ引き渡す →/);
      await shot?.('guide');
      await handoff.click();
      await page.getByTestId('guide-chat').waitFor({ state: 'detached' });
      await expectText(page, '.pane.chat .msg.user >> nth=-1', /構図が弱い/);
    },
  },
  {
    name: 'the guide menu closes on Escape before the guide, and another guide starts a new talk',
    async run({ page, base }) {
      await open(page, base);
      await page.getByTestId('guide-launch').click();
      await page.getByTestId('guide-input').fill('how do i start');
      await page.getByTestId('guide-send').click();
      await page.getByTestId('guide-switcher').click();
      await page.getByTestId('guide-menu').waitFor();
      await page.keyboard.press('Escape');
      await page.getByTestId('guide-menu').waitFor({ state: 'detached' });
      if ((await page.getByTestId('guide-message').count()) !== 2) throw new Error('the talk did not survive the menu');
      await page.getByTestId('guide-switcher').click();
      await page.locator('[data-testid=guide-menu-option][data-id=tateito]').click();
      await expectText(page, '[data-testid=guide-launch-name]', /タテイト/);
      await page.getByTestId('guide-starters').waitFor();
      if ((await page.getByTestId('guide-message').count()) !== 0) throw new Error('the talk was kept');
      await page.keyboard.press('Escape');
      await page.getByTestId('guide-chat').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'a reason chip speaks about the selected panel and clears the draft; the cross lets the panel go',
    async run({ page, base }) {
      await open(page, base, '?stage=tree');
      await page.locator('.pane.stages .flagrow').nth(2).click();
      await expectText(page, '.composer .tag', /p1-2・/);
      const box = page.locator('.composer textarea');
      await box.click();
      await page.keyboard.type('いち');
      await page.keyboard.press('Shift+Enter');
      await page.keyboard.type('に');
      if ((await box.inputValue()) !== 'いち\nに') throw new Error(`Shift+Enter gave ${JSON.stringify(await box.inputValue())}`);
      await page.locator('.composer .pill', { hasText: '大ゴマが弱い' }).click();
      await expectText(page, '.pane.chat .msg.user >> nth=-1', /p1-2.*大ゴマが弱い/);
      if ((await box.inputValue()) !== '') throw new Error('the draft stayed');
      await page.locator('.composer .tag button').click();
      await expectText(page, '.composer .ctx', /紙面のコマを押すと/);
      if ((await page.locator('.composer .pill').count()) !== 0) throw new Error('the chips stayed');
    },
  },
  {
    name: 'on the desktop one art request holds every ask button until its art comes back',
    async run({ page, base, shot }) {
      await page.addInitScript(fakeDesktop);
      await open(page, base, '?stage=rough');
      const asks = page.locator('.pane.stages .acts .pill.go');
      await asks.nth(1).click();
      await expectText(page, '.pane.stages .card >> nth=0', /生成中… p1-1（ラフ）/);
      for (const i of [0, 1, 5]) if (!(await asks.nth(i).isDisabled())) throw new Error(`ask ${i} open while a request runs`);
      await shot?.('art-busy');
      await page.evaluate(() => window.__host.drawn({ ok: 'true', sha256: 'a'.repeat(64), bytes: 68 }));
      await page.locator('.pane.stages img.artshot').waitFor();
      await expectText(page, '.pane.stages .acts .pill.go >> nth=1', /描き直す/);
      if (await asks.nth(0).isDisabled()) throw new Error('the asks stayed disabled');
    },
  },
  {
    name: 'on the desktop the update banner offers the update, shows the download and restarts',
    async run({ page, base, shot }) {
      await page.addInitScript(fakeDesktop);
      await open(page, base);
      await expectText(page, '[data-testid=update-banner]', /新しい版 0\.2\.0 があります。/);
      const install = page.getByTestId('update-banner-install');
      await install.click();
      await expectText(page, '[data-testid=update-banner-install]', /^ダウンロード中…$/);
      if (!(await install.isDisabled())) throw new Error('the install button stayed enabled');
      await page.evaluate(() => {
        window.__host.push({ event: 'Started', contentLength: 1000 });
        window.__host.push({ event: 'Progress', chunkLength: 426 });
      });
      await expectText(page, '[data-testid=update-banner-install]', /ダウンロード中…（43%）/);
      await shot?.('update');
      await page.evaluate(() => window.__host.installed());
      await page.getByTestId('update-banner').waitFor({ state: 'detached' });
      if (!(await page.evaluate(() => window.__host.restarted))) throw new Error('no restart');
    },
  },
  {
    name: 'on the desktop, a start after an update that did not start says so beside the update on offer',
    async run({ page, base }) {
      await page.addInitScript(() => { window.__restoredAtStart = true; });
      await page.addInitScript(fakeDesktop);
      await open(page, base);
      await expectText(page, '[data-testid=update-banner] .qv-update-error', /^更新した版が起動しなかったため、前の版に戻しました。$/);
      await expectText(page, '[data-testid=update-banner]', /新しい版 0\.2\.0 があります。/);
    },
  },
];

tests.push(...viewTests);

// The page renderer, the reader, the press sheets and the stage panes.
const pageTests = [
  {
    name: 'the reader steps with the arrow keys as a right-bound book, tints its stage and lists the pages',
    async run({ page, base }) {
      await open(page, base);
      await page.locator('.preview-row button').click();
      await expectText(page, '.rfoot .label', /（1 \/ 3）/);
      await page.keyboard.press('ArrowLeft');
      await expectText(page, '.rfoot .label', /^P\.2–3 \/ 4ページ（2 \/ 3）$/);
      await page.keyboard.press('ArrowRight');
      await expectText(page, '.rfoot .label', /（1 \/ 3）/);
      await page.locator('.rbar .grp button', { hasText: '生成り' }).click();
      await page.locator('.rstage.cream').waitFor();
      await page.locator('.rbar button', { hasText: '目次' }).click();
      await page.locator('.toc button').last().click();
      await expectText(page, '.rfoot .label', /^P\.4 \/ 4ページ（3 \/ 3）$/);
      if (await page.locator('.toc').count()) throw new Error('contents list still open');
    },
  },
  {
    name: 'the print style lives exactly while the press stage is shown',
    async run({ page, base }) {
      const printCss = () => page.evaluate(() => document.getElementById('morv-print-css')?.textContent ?? null);
      await open(page, base, '?stage=press');
      await page.locator('.sheets .pagewrap').first().waitFor();
      if (!(await printCss())?.includes('size: 188mm 263mm')) throw new Error(`print style: ${await printCss()}`);
      await page.locator('.tabs button', { hasText: 'コマ割り' }).click();
      if ((await printCss()) !== null) throw new Error('print style left behind');
      await page.locator('.tabs button', { hasText: '入稿' }).click();
      await page.locator('.sheets .pagewrap').first().waitFor();
      if ((await printCss()) === null) throw new Error('print style not restored');
    },
  },
  {
    name: 'picking a panel in the split tree marks it on the page and shows its card',
    async run({ page, base }) {
      await open(page, base, '?stage=tree');
      const row = page.locator('.pane-body button.flagrow').nth(1);
      const label = (await row.locator('b').textContent()) ?? '';
      await row.click();
      await expectText(page, '.pane-body h4:has-text("このコマ")', new RegExp(`^このコマ ${label}$`));
      await page.locator(`.pwrap.sel[data-panel="${label}"]`).waitFor();
    },
  },
];

tests.push(...pageTests);
tests.push(...studioUseTests);
tests.push(...letteringKeepsTests);
tests.push(...paneFitTests);
tests.push(...readerTests);
