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

/**
 * The colours of a screen region that differ from `background` ([r, g, b]),
 * read back from a screenshot, as "x,y" of the first few.
 */
export async function paintedIn(page, clip, background) {
  const png = (await page.screenshot({ clip })).toString('base64');
  return page.evaluate(async ({ png, background }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const { data } = g.getImageData(0, 0, image.width, image.height);
    const found = [];
    for (let i = 0; i < data.length && found.length < 5; i += 4) {
      if (Math.max(...background.map((c, k) => Math.abs(c - data[i + k]))) > 8) {
        found.push(`${(i / 4) % image.width},${Math.floor(i / 4 / image.width)}`);
      }
    }
    return found;
  }, { png, background });
}
