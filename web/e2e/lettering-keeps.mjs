// A line typed in the lettering pane is kept whatever ends its editing, and a
// press on a chip after typing is the chip's press.
import { expectText, open } from './helpers.mjs';

async function rectOf(locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error(`${locator} is not drawn`);
  return box;
}

/** The record rows of one type, after the record has had time to settle. */
async function recordedOf(page, type) {
  await page.waitForTimeout(300);
  return page.locator('.ev').evaluateAll((rows, t) => rows.filter((r) => r.textContent.includes(`/ ${t}`)).length, type);
}

/** Selects the letter listed with `listed` and types `typed` at the end of its line, unrecorded. */
async function typeAtEnd(page, listed, typed) {
  await page.locator('.pane.stages .flagrow', { hasText: listed }).click();
  const field = page.locator('.pane.stages .card.sel textarea');
  await field.click();
  await page.keyboard.press('Control+End');
  const before = await recordedOf(page, 'speech_written');
  await page.keyboard.type(typed);
  await expectText(page, '.pane.stages .letters .balloon.sel', new RegExp(typed));
  if ((await recordedOf(page, 'speech_written')) !== before) throw new Error('recorded while still typing');
  return field;
}

async function pressCentre(page, locator, { dragBy = null } = {}) {
  await locator.scrollIntoViewIfNeeded();
  const box = await rectOf(locator);
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  if (dragBy) await page.mouse.move(box.x + box.width / 2 + dragBy[0], box.y + box.height / 2 + dragBy[1], { steps: 5 });
  await page.mouse.up();
}

const otherBalloon = (page) => page.locator('.pane.stages .letters .balloon', { hasText: '九回裏' });

// Each way of leaving a line; `back` returns to where the typed balloon shows, when it left.
const ENDINGS = [
  ['another balloon pressed', (page) => pressCentre(page, otherBalloon(page))],
  ['another balloon dragged', (page) => pressCentre(page, otherBalloon(page), { dragBy: [-20, 15] })],
  ['a panel picked on the page', async (page) => {
    await page.locator('.pane.stages .pwrap[data-panel="p1-4"]').scrollIntoViewIfNeeded();
    const panel = await rectOf(page.locator('.pane.stages .pwrap[data-panel="p1-4"]'));
    await page.mouse.click(panel.x + 4, panel.y + panel.height - 4);
  }],
  ['another stage', (page) => page.locator('.tabs button', { hasText: '検査' }).click(),
    (page) => page.locator('.tabs button', { hasText: '写植' }).click()],
  ['the other language', (page) => page.locator('.langswitch button', { hasText: 'English' }).click()],
  ['the reader opened', (page) => page.locator('.work-header-actions button', { hasText: '読む' }).click(),
    (page) => page.keyboard.press('Escape')],
  ['another work', (page) => page.locator('.work-list .work', { hasText: '持ち手' }).click(),
    (page) => page.locator('.work-list .work', { hasText: '代打' }).click()],
];

export const letteringKeepsTests = [
  ...ENDINGS.map(([how, end, back]) => ({
    name: `a typed line is recorded once when ${how} ends its editing`,
    async run({ page, base, shot }) {
      await open(page, base, '?stage=letter');
      await typeAtEnd(page, '座ってるだけ', 'よなあ');
      await end(page);
      await back?.(page);
      await expectText(page, '.ev:has-text("/ speech_written")', /lettering \/ speech_written/);
      const written = await recordedOf(page, 'speech_written');
      if (written !== 1) throw new Error(`${written} speech_written records`);
      // a work shown again starts from its compiled letters, so only the record tells there
      if (how !== 'another work') {
        await expectText(page, '.pane.stages .letters .balloon:has-text("座ってるだけ")', /だったなよなあ/);
      }
      await shot?.(`kept-${how.replaceAll(' ', '-')}`);
    },
  })),
  {
    name: 'the first press on a type or tail chip after typing changes the balloon, after the typed line',
    async run({ page, base }) {
      await open(page, base, '?stage=letter');
      for (const [chip, type] of [['トゲトゲ（強い）', 'balloon_type_changed'], ['左', 'tail_aimed']]) {
        await typeAtEnd(page, 'ゴロウ！', '！');
        await page.locator('.pane.stages .card.sel .chips button', { hasText: new RegExp(`^${chip}$`) }).click();
        await expectText(page, '.ev', new RegExp(`lettering / ${type}`));
        await expectText(page, `.pane.stages .card.sel .chips .pill.go:has-text("${chip}")`, new RegExp(chip));
        // newest first: the chip's event above the line's
        const order = await page.locator('.ev').evaluateAll((rows) => rows.slice(0, 2).map((r) => r.textContent));
        if (!order[0].includes(type) || !order[1].includes('speech_written')) throw new Error(`record: ${order}`);
      }
      const written = await recordedOf(page, 'speech_written');
      if (written !== 2) throw new Error(`${written} speech_written records`);
    },
  },
  {
    name: 'Tab from a typed line records it and moves on to the first chip',
    async run({ page, base }) {
      await open(page, base, '?stage=letter');
      await typeAtEnd(page, 'ゴロウ！', '！');
      await page.keyboard.press('Tab');
      await expectText(page, '.ev', /lettering \/ speech_written/);
      await page.waitForTimeout(300);
      const focused = await page.evaluate(() => {
        const el = document.activeElement;
        const first = document.querySelector('.pane.stages .card.sel .chips button');
        return el === first ? 'first chip' : `${el?.tagName}.${el?.className} ${el?.textContent?.slice(0, 20)}`;
      });
      if (focused !== 'first chip') throw new Error(`focus on ${focused}`);
    },
  },
];
