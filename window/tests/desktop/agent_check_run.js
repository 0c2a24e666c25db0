// The art pane of a window whose agent did not answer its first check in
// time: what the pane says, then the pane opened again at once and once more
// a few seconds later. A pane whose asks are disabled has a final answer, and
// nothing is checked again.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
async function wait(find, limitMs = 20000) {
  for (const end = Date.now() + limitMs; Date.now() < end; await sleep(100)) {
    const found = find();
    if (found) return found;
  }
  return null;
}
const $$ = (selector) => [...document.querySelectorAll(selector)];
const withText = (selector, text) => $$(selector).find((el) => el.textContent.includes(text));
const notice = () => $$('.pane.stages .card').find((card) => card.style.borderColor === 'var(--gold)');
const asks = () => $$('.pane.stages .acts .pill.go');
const pane = () => ({
  notice: notice()?.textContent ?? null,
  asks: asks().length,
  disabled: asks().filter((b) => b.disabled).length,
});
// Another stage and back: the art pane opens anew.
async function reopen() {
  (await wait(() => withText('.tabs button', '写植'))).click();
  await wait(() => asks().length === 0);
  (await wait(() => withText('.tabs button', 'ラフ'))).click();
  await wait(() => asks().length > 0);
}

(await wait(() => withText('.langswitch button', '日本語'))).click();
(await wait(() => withText('.tabs button', 'ラフ'))).click();
await wait(notice, 30000);
const out = { first: pane() };
if (out.first.disabled > 0) return out;
await reopen();
await sleep(1000);
out.soon = pane();
// Past the pause after the first answer.
await sleep(5000);
await reopen();
await wait(() => !notice(), 10000);
out.later = pane();
return out;
