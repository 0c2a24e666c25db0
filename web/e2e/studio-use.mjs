// The studio as an author uses it: the first spread, dragging letters to the
// edge, keys while typing, every window size, typing a line, and a clean load.
import { expectText, open } from './helpers.mjs';

const SIZES = [[900, 600], [1000, 700], [1320, 860]];

async function rectOf(locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error(`${locator} is not drawn`);
  return box;
}

/** Throws unless `inner` lies within `outer`, give or take a pixel. */
function expectInside(inner, outer, what) {
  const ok =
    inner.x >= outer.x - 1 && inner.y >= outer.y - 1 &&
    inner.x + inner.width <= outer.x + outer.width + 1 && inner.y + inner.height <= outer.y + outer.height + 1;
  if (!ok) throw new Error(`${what}: ${JSON.stringify(inner)} is not within ${JSON.stringify(outer)}`);
}

async function waitFor(page, what, test) {
  const deadline = Date.now() + 5000;
  while (!(await test())) {
    if (Date.now() > deadline) throw new Error(`timed out: ${what}`);
    await page.waitForTimeout(50);
  }
}

/** Whether the control can be pressed where it is drawn: in the window and on top there. */
async function reachable(locator) {
  return locator.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    if (r.width === 0 || x < 0 || y < 0 || x > innerWidth || y > innerHeight) return false;
    const top = document.elementFromPoint(x, y);
    return top !== null && (el === top || el.contains(top));
  });
}

/**
 * The header controls drawn narrower or taller than their one line: a hidden
 * twin of each, laid out at its natural width beside it, gives that line.
 */
async function squeezedControls(page) {
  return page.locator('.work-header').evaluate((header) =>
    [...header.querySelectorAll(':scope > button, .work-header-actions > *')].filter((el) => {
      const twin = el.cloneNode(true);
      twin.style.cssText += ';position:absolute;visibility:hidden;width:max-content';
      el.after(twin);
      const drawn = el.getBoundingClientRect();
      const natural = twin.getBoundingClientRect();
      twin.remove();
      return drawn.height > natural.height + 0.5 || drawn.width < natural.width - 0.5;
    }).map((el) => el.textContent || el.className));
}

async function currentTabShown(page) {
  const strip = await rectOf(page.locator('.tabs'));
  const tab = await rectOf(page.locator('.tabs .on'));
  return tab.x >= strip.x - 1 && tab.x + tab.width <= strip.x + strip.width + 1;
}

export const studioUseTests = [
  {
    name: 'a fresh load asks for nothing missing, draws the empty record as a bare track and speaks the chosen language',
    async run({ page, base, shot }) {
      const failing = [];
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Network.enable');
      cdp.on('Network.responseReceived', (e) => {
        if (e.response.status >= 400) failing.push(`${e.response.status} ${e.response.url}`);
      });
      await open(page, base);
      await expectText(page, '.split', /記録なし/);
      await page.waitForTimeout(500);
      if (failing.length) throw new Error(`failing requests: ${failing.join(', ')}`);
      const parts = await page.locator('.split .bar > span').evaluateAll((els) => els.map((e) => e.getBoundingClientRect().width));
      if (parts.some((w) => w !== 0)) throw new Error(`the empty record draws parts ${parts}`);
      await shot?.('fresh-load');
      const lang = () => page.evaluate(() => document.documentElement.lang);
      if ((await lang()) !== 'ja') throw new Error(`lang ${await lang()}`);
      await page.locator('.langswitch button', { hasText: 'English' }).click();
      await waitFor(page, 'lang en', async () => (await lang()) === 'en');
      await page.reload();
      await page.locator('.work-header-title').waitFor();
      if ((await lang()) !== 'en') throw new Error(`lang after reload ${await lang()}`);
      await page.locator('.langswitch button', { hasText: '日本語' }).click();
      await waitFor(page, 'lang ja', async () => (await lang()) === 'ja');
    },
  },
  {
    name: 'the first spread of a right-bound work puts P.1 on the left, facing the blank inside cover',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=letter');
      const first = await rectOf(page.locator('.pane.stages .page[data-page="1"]'));
      const blank = await rectOf(page.locator('.pane.stages .spread .page.blank'));
      if (!(first.x < blank.x)) throw new Error(`P.1 at ${first.x}, the blank at ${blank.x}`);
      await expectText(page, '.pane-body h4', /^写植 — P\.1 に \d+件$/);
      await expectText(page, '.preview-row .muted', /^P\.1 の紙面$/);
      await shot?.('first-spread');
    },
  },
  {
    name: 'a letter dragged past the page edge stays on the page, and the flag it raises shows whole',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=letter');
      const balloon = page.locator('.pane.stages .letters .balloon', { hasText: '九回裏' });
      const sheet = await rectOf(page.locator('.pane.stages .page:has([data-panel="p1-1"])'));
      const start = await rectOf(balloon);
      await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
      await page.mouse.down();
      await page.mouse.move(sheet.x - 80, sheet.y - 60, { steps: 8 });
      await page.mouse.up();
      await expectText(page, '.ev', /lettering \/ letter_placed/);
      expectInside(await rectOf(balloon), sheet, 'the dropped balloon');
      await shot?.('dragged-to-corner');
      // In the top margin of a panel that bleeds off the top: the check flags it.
      await page.locator('.tabs button', { hasText: '検査' }).click();
      const flag = page.locator('.pane.stages .pwrap[data-panel="p1-1"] .flag');
      await flag.waitFor();
      expectInside(await rectOf(flag), sheet, 'the flag badge');
      await shot?.('flag-on-bleeding-panel');
    },
  },
  {
    name: 'keys typed in the guide over the reader stay in the guide, and Escape closes one layer at a time',
    async run({ page, base, shot }) {
      await open(page, base);
      await page.getByTestId('guide-launch').click();
      await page.locator('.work-header-actions button', { hasText: '読む' }).click();
      await page.locator('.reader').waitFor();
      await page.getByTestId('guide-switcher').click();
      await page.getByTestId('guide-menu').waitFor();
      await page.keyboard.press('Escape');
      await page.getByTestId('guide-menu').waitFor({ state: 'detached' });
      const input = page.getByTestId('guide-input');
      await input.click();
      await page.keyboard.type('あいう');
      await page.keyboard.press('ArrowLeft');
      await shot?.('guide-over-reader');
      const caret = await input.evaluate((el) => el.selectionStart);
      if (caret !== 2) throw new Error(`the caret is at ${caret}`);
      await expectText(page, '.rfoot .label', /（1 \/ 3）/);
      await page.keyboard.press('Escape');
      await page.getByTestId('guide-chat').waitFor({ state: 'detached' });
      if (!(await page.locator('.reader').count())) throw new Error('one Escape closed the reader too');
      await page.keyboard.press('ArrowLeft');
      await expectText(page, '.rfoot .label', /（2 \/ 3）/);
      await page.keyboard.press('Escape');
      await page.locator('.reader').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'at every window size the header stays in reach under the open guide, with the current stage tab shown',
    async run({ page, base, shot }) {
      for (const [width, height] of SIZES) {
        await page.setViewportSize({ width, height });
        await open(page, base, '?stage=press');
        await page.getByTestId('guide-launch').click();
        const guide = await rectOf(page.getByTestId('guide-chat'));
        const header = await rectOf(page.locator('.work-header'));
        if (guide.y < header.y + header.height) throw new Error(`${width}×${height}: the guide starts at ${guide.y}, inside the header`);
        const controls = page.locator('.work-header button');
        for (let i = 0; i < (await controls.count()); i++) {
          if (!(await reachable(controls.nth(i)))) {
            throw new Error(`${width}×${height}: header control "${await controls.nth(i).textContent()}" is out of reach`);
          }
        }
        await waitFor(page, `${width}×${height}: the press tab in view`, () => currentTabShown(page));
        await shot?.(`window-${width}x${height}`);
      }
    },
  },
  {
    name: 'in either language at every window size, with a decision recorded, no header control breaks its own line',
    async run({ page, base, shot }) {
      await open(page, base);
      await page.locator('.msg .acts button').first().click();
      await expectText(page, '.split', /（1件）/);
      for (const lang of ['English', '日本語']) {
        await page.locator('.langswitch button', { hasText: lang }).click();
        await expectText(page, '.langswitch .on', new RegExp(lang));
        for (const [width, height] of SIZES) {
          await page.setViewportSize({ width, height });
          await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
          const squeezed = await squeezedControls(page);
          if (squeezed.length) throw new Error(`${lang} ${width}×${height}: drawn squeezed: ${JSON.stringify(squeezed)}`);
          const header = await rectOf(page.locator('.work-header'));
          const controls = page.locator('.work-header > button, .work-header-actions > *');
          for (let i = 0; i < (await controls.count()); i++) {
            expectInside(await rectOf(controls.nth(i)), header, `${lang} ${width}×${height}: header control ${i}`);
          }
          await shot?.(`header-${lang === 'English' ? 'en' : 'ja'}-${width}x${height}`);
        }
      }
    },
  },
  {
    name: 'a stage opened from the chat in a narrow window brings its tab into view',
    async run({ page, base, shot }) {
      await page.setViewportSize({ width: 900, height: 600 });
      await open(page, base);
      await page.locator('.composer textarea').fill('入稿');
      await page.locator('.composer textarea').press('Enter');
      await expectText(page, '.tabs .on', /入稿/);
      await waitFor(page, 'the press tab in view', () => currentTabShown(page));
      await shot?.('press-from-chat');
    },
  },
  {
    name: 'a balloon refits as its line is typed and records one event when the field is left',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=letter');
      await page.locator('.pane.stages .flagrow', { hasText: '座ってるだけ' }).click();
      const balloon = page.locator('.pane.stages .letters .balloon.sel');
      const before = await rectOf(balloon);
      const field = page.locator('.pane.stages .card.sel textarea');
      await field.click();
      await page.keyboard.press('Control+End');
      await page.keyboard.press('Enter');
      await page.keyboard.type('ずっと');
      // vertical writing: a new line is a new column, so the box widens
      await waitFor(page, 'the balloon widens', async () => (await rectOf(balloon)).width > before.width + 5);
      await expectText(page, '.pane.stages .letters .balloon.sel', /ずっと/);
      await expectText(page, '.split', /記録なし/);
      await shot?.('typing-a-line');
      await page.locator('.pane.stages .pane-note').click();
      await expectText(page, '.ev', /lettering \/ speech_written/);
      await page.waitForTimeout(300);
      await expectText(page, '.split', /（1件）/);
    },
  },
];
