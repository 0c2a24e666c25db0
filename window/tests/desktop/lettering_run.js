// Typing a line in the lettering stage, then a real press (from the test,
// through the window) on another balloon, on a type chip, and Tab.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const post = (message) => window.webkit.messageHandlers.probe.postMessage(message);
async function wait(find) {
  for (let i = 0; i < 100; i++, await sleep(100)) {
    const found = find();
    if (found) return found;
  }
  throw new Error(`never appeared: ${find}`);
}
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const withText = (selector, text) => $$(selector).find((el) => el.textContent.includes(text));
const centre = (el) => {
  el.scrollIntoView({ block: 'center', inline: 'center' });
  const r = el.getBoundingClientRect();
  return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
};
// The press reaches the page some time after the test has made it: wait for its end.
const seen = (type) => new Promise((done) => document.addEventListener(type, done, { once: true, capture: true }));
async function press(el) {
  const up = seen('pointerup');
  await post({ click: centre(el) });
  await Promise.race([up, sleep(5000)]);
  await sleep(800);
}
const recorded = () => $$('.ev').map((row) => row.textContent.match(/\/ ([a-z_]+)/)?.[1]).reverse();
// The record as it stands once it holds `count` events, or after five seconds.
async function recordOf(count) {
  for (let i = 0; i < 50 && recorded().length < count; i++) await sleep(100);
  await sleep(300);
  return recorded();
}

// The window shows its first frame a few seconds after the page has loaded.
await sleep(3000);
(await wait(() => withText('.langswitch button', '日本語'))).click();
(await wait(() => withText('.tabs button', '写植'))).click();
// A first press gives the window the focus, as the author's first press does.
await press(await wait(() => $('.pane.stages .pane-note')));

// Typed the way React hears it, the field keeping the focus.
async function typeAtEnd(listed, typed) {
  (await wait(() => withText('.pane.stages .flagrow', listed))).click();
  // the editor of the letter picked, not the one it replaces
  await wait(() => withText('.pane.stages .flagrow.on', listed));
  await sleep(100);
  const field = await wait(() => $('.pane.stages .card.sel textarea'));
  field.focus();
  Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, field.value + typed);
  field.dispatchEvent(new Event('input', { bubbles: true }));
  await wait(() => $('.pane.stages .letters .balloon.sel')?.textContent.includes(typed));
  return field;
}

const out = {};
await typeAtEnd('座ってるだけ', 'よなあ');
await press(await wait(() => withText('.pane.stages .letters .balloon', '九回裏')));
out.balloon = { recorded: await recordOf(1), line: withText('.pane.stages .letters .balloon', '座ってるだけ')?.textContent };

await typeAtEnd('座ってるだけ', 'ぞ');
{
  const up = seen('pointerup');
  await post({ drag: centre(await wait(() => withText('.pane.stages .letters .balloon', '九回裏'))), by: [-20, 15] });
  await Promise.race([up, sleep(5000)]);
}
out.drag = { recorded: await recordOf(3), line: withText('.pane.stages .letters .balloon', '座ってるだけ')?.textContent };

await typeAtEnd('ゴロウ！', '！');
await press(await wait(() => $$('.pane.stages .card.sel .chips button').find((b) => b.textContent === 'トゲトゲ（強い）')));
out.chip = { recorded: await recordOf(5), on: $$('.pane.stages .card.sel .chips .pill.go').map((b) => b.textContent) };

await typeAtEnd('ゴロウ！', '！');
const tabbed = seen('keyup');
await post({ key: 'Tab' });
await Promise.race([tabbed, sleep(5000)]);
const tabRecord = await recordOf(6);
const focused = document.activeElement;
out.tab = { recorded: tabRecord, focusedFirstChip: focused === $('.pane.stages .card.sel .chips button'), focused: focused?.tagName };
await post({ shot: 'lettering-after-tab' });
return out;
