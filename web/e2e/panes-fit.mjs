// What a press shows and where it is drawn: the page button of the page plan,
// Escape in a field, the reader's cut and footer, the panel card's keys and the
// press sheets at every window size.
import { expectText, open, paintedIn } from './helpers.mjs';

const SIZES = [[900, 600], [1000, 700], [1320, 860]];

async function rectOf(locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error(`${locator} is not drawn`);
  return box;
}

async function switchTo(page, lang) {
  await page.locator('.langswitch button', { hasText: lang }).click();
  await expectText(page, '.langswitch .on', new RegExp(lang));
}


export const paneFitTests = [
  {
    name: 'the page plan shows the page it is asked for, on the first stage that draws pages',
    async run({ page, base, shot }) {
      await page.setViewportSize({ width: 900, height: 600 });
      await open(page, base, '?stage=beats');
      await page.locator('.doc .card', { hasText: 'P.4' }).locator('button', { hasText: 'このページの紙面を見る' }).click();
      await expectText(page, '.tabs .on', /分割木/);
      await expectText(page, '.preview-row .muted', /^P\.4 の紙面$/);
      const shown = await rectOf(page.locator('.pane.stages .page[data-page="4"]'));
      const body = await rectOf(page.locator('.pane.stages .pane-body'));
      if (shown.y < body.y - 1 || shown.y + 40 > body.y + body.height) {
        throw new Error(`the page at ${shown.y}, the pane shows ${body.y}..${body.y + body.height}`);
      }
      const tab = await rectOf(page.locator('.tabs .on'));
      const strip = await rectOf(page.locator('.tabs'));
      if (tab.x < strip.x - 1 || tab.x + tab.width > strip.x + strip.width + 1) throw new Error('the tab is out of view');
      await shot?.('page-plan-shows-p4');
    },
  },
  {
    name: 'Escape in an issue\'s reason field closes the field only; the next Escape closes the guide',
    async run({ page, base }) {
      // a balloon dragged into the corner of a bleeding panel raises a flag on P.1
      await open(page, base, '?stage=letter');
      const balloon = page.locator('.pane.stages .letters .balloon', { hasText: '九回裏' });
      const sheet = await rectOf(page.locator('.pane.stages .page:has([data-panel="p1-1"])'));
      const start = await rectOf(balloon);
      await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
      await page.mouse.down();
      await page.mouse.move(sheet.x - 80, sheet.y - 60, { steps: 8 });
      await page.mouse.up();
      await expectText(page, '.ev', /letter_placed/);
      await page.locator('.tabs button', { hasText: '検査' }).click();
      const allow = page.locator('.pane.stages .issue .acts .pill', { hasText: '承知で通す' }).first();
      await allow.click();
      const reason = page.locator('.pane.stages .why input');
      await reason.fill('見開きで十分');
      await page.getByTestId('guide-launch').click();
      await page.getByTestId('guide-chat').waitFor();
      await reason.focus();
      await page.keyboard.press('Escape');
      await reason.waitFor({ state: 'detached' });
      await page.waitForTimeout(200);
      if (!(await page.getByTestId('guide-chat').count())) throw new Error('the guide closed with the field');
      await page.keyboard.press('Escape');
      await page.getByTestId('guide-chat').waitFor({ state: 'detached' });
      await allow.click();
      if ((await reason.inputValue()) !== '見開きで十分') throw new Error('the draft was not kept');
    },
  },
  {
    name: 'the reader cuts each page at its sheet: nothing drawn past the bleed nor under its bar',
    async run({ page, base, shot }) {
      for (const [width, height] of SIZES) {
        await page.setViewportSize({ width, height });
        await open(page, base, '?stage=press');
        await page.locator('.preview-row button').click();
        const stage = page.locator('.rstage');
        await stage.locator('.page[data-page="1"]').waitFor();
        // the stage's colour as the screen shows it (the sheet may name it in any colour space)
        const background = await stage.evaluate((el) => {
          const g = document.createElement('canvas').getContext('2d');
          g.fillStyle = getComputedStyle(el).backgroundColor;
          g.fillRect(0, 0, 1, 1);
          return [...g.getImageData(0, 0, 1, 1).data.slice(0, 3)];
        });
        const sheet = await rectOf(stage.locator('.page[data-page="1"]'));
        const bar = await rectOf(page.locator('.rbar'));
        // bleed is 3 mm of 182: the sheet reaches under 2 % past the page; panels bleed 6 %
        const reach = sheet.width * 0.025;
        const top = bar.y + bar.height + 1;
        const regions = {
          above: { x: sheet.x, y: top, width: sheet.width, height: sheet.y - reach - top },
          left: { x: sheet.x - 20, y: sheet.y, width: 20 - reach, height: sheet.height },
        };
        for (const [side, clip] of Object.entries(regions)) {
          if (clip.height < 1 || clip.width < 1) throw new Error(`${width}×${height}: no room ${side} the sheet`);
          const painted = await paintedIn(page, clip, background);
          if (painted.length) throw new Error(`${width}×${height}: drawn ${side} the sheet at ${painted.join(' ')}`);
        }
        await shot?.(`reader-press-${width}x${height}`);
      }
    },
  },
  {
    name: 'the reader footer in either language',
    async run({ page, base }) {
      await open(page, base);
      await page.locator('.preview-row button').click();
      await expectText(page, '.rfoot .label', /^P\.1 \/ 4ページ（1 \/ 3）$/);
      await page.keyboard.press('Escape');
      await switchTo(page, 'English');
      await page.locator('.preview-row button').click();
      // in English the counter names what it counts: spreads, or pages one at a time
      await expectText(page, '.rfoot .label', /^P\.1 \/ 4 · Spread 1 of 3$/);
      await page.locator('.rbar .grp button', { hasText: 'Single page' }).click();
      await expectText(page, '.rfoot .label', /^P\.1 \/ 4 · Page 1 of 4$/);
    },
  },
  {
    name: 'in either language the selected panel card lines its values up after its longest key',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=tree');
      await page.locator('.pane-body button.flagrow', { hasText: 'p1-1' }).click();
      for (const lang of ['English', '日本語']) {
        await switchTo(page, lang);
        const rows = await page.locator('.pane.stages .card.sel .kv').evaluateAll((kvs) =>
          kvs.map((kv) => {
            const [k, v] = kv.children;
            return { key: k.textContent, keyStart: k.getBoundingClientRect().left,
              keyEnd: k.getBoundingClientRect().left + k.scrollWidth, value: v.getBoundingClientRect().left };
          }));
        if (rows.length < 5) throw new Error(`${lang}: ${rows.length} rows`);
        const starts = new Set(rows.map((r) => Math.round(r.value)));
        if (starts.size !== 1) throw new Error(`${lang}: values start at ${[...starts]}: ${JSON.stringify(rows)}`);
        for (const r of rows) {
          if (r.keyEnd > r.value - 4) throw new Error(`${lang}: "${r.key}" runs into its value`);
          if (r.value - r.keyStart < 58) throw new Error(`${lang}: the key column is ${r.value - r.keyStart} px`);
        }
        await shot?.(`panel-card-${lang === 'English' ? 'en' : 'ja'}`);
      }
    },
  },
  {
    name: 'at every window size the press sheets fit the pane\'s width',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=press');
      await page.locator('.sheets .pagewrap').first().waitFor();
      for (const lang of ['日本語', 'English']) {
        await switchTo(page, lang);
        for (const [width, height] of SIZES) {
          await page.setViewportSize({ width, height });
          await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
          await page.waitForTimeout(100);
          const { body, sheets, across } = await page.locator('.pane.stages .pane-body').evaluate((el) => {
            const r = el.getBoundingClientRect();
            const s = getComputedStyle(el);
            return {
              body: r.left + el.clientLeft + el.clientWidth - parseFloat(s.paddingRight),
              sheets: [...el.querySelectorAll('.sheets .pagewrap')].map((p) => p.getBoundingClientRect().right),
              across: el.scrollWidth - el.clientWidth,
            };
          });
          const over = sheets.filter((right) => right > body + 0.5);
          if (over.length || across > 0) {
            throw new Error(`${lang} ${width}×${height}: sheets end at ${over} past ${body}; scrolls ${across} px sideways`);
          }
          await shot?.(`press-${lang === 'English' ? 'en' : 'ja'}-${width}x${height}`);
        }
      }
    },
  },
];
