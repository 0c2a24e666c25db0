// The full-screen reader as the keyboard and the eye meet it: the studio
// behind it out of reach, and the press sheet drawn whole with its number.
import { expectText, open, paintedIn } from './helpers.mjs';

/** Where the focus is: the reader's control, or what else holds it. */
const focused = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    const name = `${el?.tagName.toLowerCase()} ${(el?.textContent ?? '').trim().slice(0, 12)}`;
    return { inReader: !!el?.closest('.reader'), name };
  });


/** An element's computed colour as the screen shows it, [r, g, b]. */
const shownColour = (locator, property) =>
  locator.evaluate((el, property) => {
    const g = document.createElement('canvas').getContext('2d');
    g.fillStyle = getComputedStyle(el)[property];
    g.fillRect(0, 0, 1, 1);
    return [...g.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, property);

export const readerTests = [
  {
    name: 'with the reader open the studio behind it is out of reach: Tab and Shift+Tab cycle the reader, even a Shift+Tab as the first key, closing gives focus back',
    async run({ page, base }) {
      await open(page, base);
      const opener = page.locator('.work-header-actions button', { hasText: '読む' });
      await opener.click();
      await page.locator('.reader').waitFor();
      const controls = await page.locator('.reader button, .reader select').count();
      const seen = [];
      for (let i = 0; i < controls + 2; i += 1) {
        await page.keyboard.press('Tab');
        seen.push(await focused(page));
      }
      const outside = seen.filter((f) => !f.inReader);
      if (outside.length) throw new Error(`Tab left the reader for ${JSON.stringify(outside)}`);
      // one round of the reader's controls, then round again
      if (seen[controls].name !== seen[0].name) throw new Error(`no cycle: ${JSON.stringify(seen)}`);
      if (!(await page.locator('.qv-app').evaluate((el) => !!el.closest('[inert]')))) {
        throw new Error('the studio behind the reader is not inert');
      }
      for (let i = 0; i < 3; i += 1) {
        await page.keyboard.press('Shift+Tab');
        const back = await focused(page);
        if (!back.inReader) throw new Error(`Shift+Tab left the reader for ${back.name}`);
      }
      await page.keyboard.press('Escape');
      await page.locator('.reader').waitFor({ state: 'detached' });
      if (!(await opener.evaluate((el) => el === document.activeElement))) {
        throw new Error(`focus went to ${(await focused(page)).name}, not back to the button that opened the reader`);
      }
      if (await page.locator('[inert]').count()) throw new Error('the studio is still inert');
      // opened again, Shift+Tab as the very first key goes round to the reader's last control
      await opener.press('Enter');
      await page.locator('.reader').waitFor();
      await page.keyboard.press('Shift+Tab');
      const first = await focused(page);
      if (!(await page.locator('.reader button, .reader select').last().evaluate((el) => el === document.activeElement))) {
        throw new Error(`the first Shift+Tab went to ${first.inReader ? '' : 'outside the reader, '}${first.name}, not the reader's last control`);
      }
      await expectText(page, '.split', /記録なし/);
    },
  },
  {
    name: 'in the press stage the reader paints each sheet\'s bleed as paper in every theme and keeps the page number clear of it',
    async run({ page, base, shot }) {
      await open(page, base, '?stage=press');
      await page.locator('.preview-row button').click();
      const stage = page.locator('.rstage');
      const sheet = stage.locator('.page[data-page="1"]');
      await sheet.waitFor();
      for (const theme of ['白', '黒']) {
        await page.locator('.rbar .grp button', { hasText: theme }).click();
        await page.locator('.rbar .grp button.on', { hasText: theme }).waitFor();
        const trim = await sheet.boundingBox();
        const bleed = (trim.width * 3) / 182;
        // beside the middle tier, where no panel bleeds, the band is bare paper
        const tier = await stage.locator('.pwrap[data-panel="p1-3"]').boundingBox();
        const band = { x: trim.x + trim.width + 1, y: tier.y, width: bleed - 2, height: tier.height };
        const paper = await shownColour(sheet, 'backgroundColor');
        const bare = await paintedIn(page, band, paper);
        if (bare.length) throw new Error(`${theme}: the bleed band is not paper at ${bare.join(' ')}`);
        const no = stage.locator('.no', { hasText: 'P.1' });
        const caption = await no.boundingBox();
        if (caption.y < trim.y + trim.height + bleed - 0.5) {
          throw new Error(`${theme}: the page number at ${caption.y} lies in the bleed, which ends at ${trim.y + trim.height + bleed}`);
        }
        const onTop = await no.evaluate((el) => {
          const r = el.getBoundingClientRect();
          return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === el;
        });
        if (!onTop) throw new Error(`${theme}: the page number is covered`);
        await shot?.(`reader-press-band-${theme}`);
      }
    },
  },
];
