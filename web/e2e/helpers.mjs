// Shared steps of the browser tests.

export async function expectText(page, selector, pattern) {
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

export async function open(page, base, query = '') {
  await page.goto(base + query);
  await page.locator('.work-header-title').waitFor();
}
