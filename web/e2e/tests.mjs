// Each test gets a fresh browser context; `base` is the served bundle's address.
const expectText = async (page, selector, pattern) => {
  const text = await page.locator(selector).first().textContent({ timeout: 5000 });
  if (!pattern.test(text ?? '')) throw new Error(`${selector}: ${JSON.stringify(text)} does not match ${pattern}`);
};

export const tests = [
  {
    name: 'the studio opens in the browser on the first work with the in-memory record',
    async run({ page, base, shot }) {
      await page.goto(base);
      await page.waitForSelector('.work-header-title');
      await expectText(page, '.store-line', /ブラウザで開いています/);
      await shot?.('studio');
    },
  },
];
