// Each test gets a fresh browser context; `base` is the served bundle's address.
export const tests = [
  {
    name: 'the studio opens in the browser with the in-memory record',
    async run({ page, base, shot }) {
      await page.goto(base);
      await page.waitForSelector('[data-testid="studio"]');
      await shot?.('studio');
    },
  },
];
