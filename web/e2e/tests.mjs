// Browser end-to-end: the built bundle in Chromium with the in-memory record.
// Each test gets a fresh browser context; `base` is the served bundle's address.

async function expectText(page, selector, pattern) {
  const locator = page.locator(selector).first();
  await locator.waitFor({ timeout: 5000 });
  const deadline = Date.now() + 5000;
  let text = '';
  while (Date.now() < deadline) {
    text = (await locator.textContent()) ?? '';
    if (pattern.test(text)) return;
    await page.waitForTimeout(50);
  }
  throw new Error(`${selector}: ${JSON.stringify(text)} does not match ${pattern}`);
}

async function open(page, base, query = '') {
  await page.goto(base + query);
  await page.locator('.work-header-title').waitFor();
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
