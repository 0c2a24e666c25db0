// The press export in the real window. Each export waits while the test drives
// the print dialog: the first work as it is, the same work again, and after its
// print style has changed as a work without bleed would have it.
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const until = async (find) => {
  for (let i = 0; i < 200; i += 1) {
    const found = find();
    if (found) return found;
    await wait(50);
  }
  throw new Error(`never found: ${find}`);
};
const buttons = (selector, text) => [...document.querySelectorAll(selector)].find((b) => b.textContent.includes(text));
const step = (what) => window.webkit.messageHandlers.probe.postMessage(what);

(await until(() => buttons('.tabs button', '入稿'))).click();
const exportButton = await until(() => document.querySelector('.sheets .pagewrap') && buttons('button.pill.go', '入稿用に書き出す'));
const out = {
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
