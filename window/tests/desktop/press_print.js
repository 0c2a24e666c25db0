// The press export in the real window, with final art on some panels. Each
// export waits while the test drives the print dialog: the first work as it is,
// the same work again, and after its print style has changed as a work without
// bleed would have it.
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const until = async (find, limitMs = 10000) => {
  for (let i = 0; i < limitMs / 50; i += 1) {
    const found = find();
    if (found) return found;
    await wait(50);
  }
  throw new Error(`never found: ${find}`);
};
const buttons = (selector, text) => [...document.querySelectorAll(selector)].find((b) => b.textContent.includes(text));
const step = (what) => window.webkit.messageHandlers.probe.postMessage(what);

// Final art for panels that bleed off each edge of a sheet, and one that bleeds
// off none: the stand-in agent answers every request with the same picture.
const ART = { 1: ['p1-1', 'p1-3', 'p1-5'], 2: ['p2-1', 'p2-5'] };
(await until(() => buttons('.tabs button', '仕上げ'))).click();
const card = (label) =>
  [...document.querySelectorAll('.card')].find((c) => c.querySelector('.kv .k')?.textContent === label);
for (const [page, labels] of Object.entries(ART)) {
  (await until(() => buttons('.page-band button', `P.${page}\u3000`))).click();
  for (const label of labels) {
    // One request at a time: each ask waits until the one before has its art.
    const ask = await until(() => card(label)?.querySelector('button.pill.go:not(:disabled)'));
    ask.click();
    // An agent run starts a process; a loaded machine may take a while.
    await until(() => card(label)?.querySelector('img.artshot'), 30000);
  }
}

(await until(() => buttons('.tabs button', '入稿'))).click();
const exportButton = await until(() => document.querySelector('.sheets .pagewrap') && buttons('button.pill.go', '入稿用に書き出す'));
const out = {
  // Panels with art on each sheet, as the press pane draws them.
  shownArt: [...document.querySelectorAll('.sheets .pagewrap')].map((w) => w.querySelectorAll('img.art').length),
  hints: [...document.querySelectorAll('.hint')].map((h) => h.textContent),
  sheets: document.querySelectorAll('.sheets .pagewrap').length,
};
const exportOnce = (name) => {
  exportButton.click();
  return step({ print: name });
};
out.first = await exportOnce('first');
out.again = await exportOnce('again');
document.getElementById('morv-print-css').textContent = [
  '@media print {',
  '  @page { size: 182mm 257mm; margin: 0; }',
  '  .pagewrap { width: 182mm; height: 257mm; padding: 0mm; box-sizing: border-box; overflow: hidden; }',
  '  .page { width: 182mm; height: 257mm; aspect-ratio: auto; overflow: hidden; }',
  '}',
].join('\n');
out.noBleed = await exportOnce('no-bleed');
return out;
