// The program ended while a line is still being typed: tells the test what the
// record held when the page loaded, has it type into a balloon's field with
// the keyboard, then waits, the field keeping the focus, to be ended. The
// test's answer is the plan: `how` ('type'; 'slow': the page then records
// what it holds only after a pause; 'burst': it takes the keys in one go and
// the page waits for the end without looking at what they did; 'hang': the
// page never answers the host's call before the end), `row` (the balloon
// typed into), `held` (ms each key holds the page, as a busy machine does),
// `windowHeld` (the window's thread held 40 ms a key instead), `synthetic`
// (keydowns the page dispatches itself first) and `press` (a
// balloon whose row the test presses right after the burst).
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const post = (message) => window.webkit.messageHandlers.probe.postMessage(message);
async function wait(find) {
  for (let i = 0; i < 200; i++, await sleep(100)) {
    const found = find();
    if (found) return found;
  }
  throw new Error(`never appeared: ${find}`);
}
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const withText = (selector, text) => $$(selector).find((el) => el.textContent.includes(text));
// Where `el` stays once the page has settled (the record and the art's
// availability arrive after the first frame and move what is below them).
async function steadyCentre(el) {
  let last = null;
  for (let i = 0; i < 100; i++, await sleep(200)) {
    el.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });
    const r = el.getBoundingClientRect();
    const now = { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
    if (last && now.x === last.x && now.y === last.y) return now;
    last = now;
  }
  return last;
}

// Every line written to the record, as the host loads it for the page.
const bridge = window.__MORV_BRIDGE__;
const written = [];
for (const workId of await bridge.invoke('morv_work_ids', {})) {
  for (const event of await bridge.invoke('morv_events_load', { workId })) {
    written.push(event.type === 'speech_written' ? event.payload.text : event.type);
  }
}

(await wait(() => withText('.langswitch button', '日本語'))).click();
(await wait(() => withText('.tabs button', '写植'))).click();

const plan = JSON.parse(await post({ written }));
const row = plan.row ?? '座ってるだけ';
(await wait(() => withText('.pane.stages .flagrow', row))).click();
await wait(() => withText('.pane.stages .flagrow.on', row));
const field = await wait(() => $('.pane.stages .card.sel textarea'));
const stored = field.value;

if (plan.how === 'hang') {
  // Its settle is kept: WebKit fails a call whose promise nothing can settle.
  const never = [];
  window.__MORV_FLUSH__ = () => new Promise((settle) => never.push(settle));
  await post({ end: true });
} else {
  if (plan.how === 'slow') {
    const flush = window.__MORV_FLUSH__;
    window.__MORV_FLUSH__ = async () => {
      await sleep(500);
      await flush();
    };
  }
  // Pressed into until it has the focus, as the author's press gives it.
  for (let tries = 0; document.activeElement !== field; tries++) {
    if (tries === 10) throw new Error(`the field never took the focus: ${document.activeElement?.tagName}`);
    await post({ click: await steadyCentre(field) });
    for (let i = 0; i < 30 && document.activeElement !== field; i++) await sleep(100);
  }
  // The keys go at the end of the line: xdotool's Ctrl+End can lose its Ctrl
  // on a busy machine, and a bare End stops at the end of the pressed row.
  field.setSelectionRange(field.value.length, field.value.length);
  const pressAt = plan.press ? await steadyCentre(await wait(() => withText('.pane.stages .flagrow', plan.press))) : null;
  if (plan.windowHeld) await post('slow-window');
  if (plan.held) {
    window.addEventListener('keydown', (event) => {
      if (!event.isTrusted) return;
      for (const until = performance.now() + plan.held; performance.now() < until;);
    }, true);
  }
  for (let i = 0; i < (plan.synthetic ?? 0); i++) {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', bubbles: true }));
  }
  // A burst's keys and the end follow this at once: it never comes back, but
  // for the press after it.
  const typed = await post({ type: true, stored, focused: document.activeElement === field, pressAt });
  if (plan.press) {
    await post({ pressed: $('.pane.stages .flagrow.on')?.textContent, end: true });
  }
  // The page has the keys once it shows them on the balloon.
  await wait(() => field.value.includes(typed) && $('.pane.stages .letters .balloon.sel')?.textContent.includes(typed));
  await post({ stored, line: field.value, focused: document.activeElement === field, end: true });
}
