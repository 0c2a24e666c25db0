// Probe of the key figure, the same in the studio's window and in Chromium: for
// each field (the Lettering stage's text of a balloon, then the chat
// composer) the field is made ready, the bench is asked to press on the page
// (so the window has the keyboard's focus) and then to type a burst of keys
// with the display's keyboard; the stamps of the keydown events the page
// handles while the burst drains are returned. `step` is the bench: in the
// window the probe's message handler, in Chromium a function the bench put on
// the page. Run as the body of an async function,
// after page_waits.js.
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const withText = (selector, text) => $$(selector).find((el) => text.test(el.textContent));
const probe = window.webkit?.messageHandlers?.probe;
const step = (message) => (probe ? probe.postMessage(message) : window.benchStep(message));
// Where a press lands on an element, in the page's coordinates.
const centre = (el) => {
  el.scrollIntoView({ block: 'center', inline: 'center' });
  const r = el.getBoundingClientRect();
  return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
};
const burst = 'abcdefghijklmnopqrstuvwxyzabcd';

// A press on a note beside the field gives the window the focus, then the field
// takes it; the burst goes at the caret's end.
async function typeInto(field) {
  // The press reaches the page some time after the bench has made it.
  const up = new Promise((done) => document.addEventListener('pointerup', done, { once: true, capture: true }));
  await step({ click: centre(await wait(() => $('.pane.stages .pane-note'))) });
  await Promise.race([up, sleep(5000)]);
  field.focus();
  field.setSelectionRange(field.value.length, field.value.length);
  for (let i = 0; i < 10; i += 1) await frame();
  const stamps = [];
  // When the page handles the key: an event's own time stamp may be the display's.
  const stamp = () => stamps.push(performance.now());
  document.addEventListener('keydown', stamp, { capture: true });
  try {
    await step({ type: burst });
    for (let i = 0; i < 300 && !(stamps.length >= burst.length && field.value.endsWith(burst)); i += 1) await sleep(50);
  } finally {
    document.removeEventListener('keydown', stamp, { capture: true });
  }
  if (stamps.length < burst.length) throw new Error(`only ${stamps.length} of ${burst.length} keys reached the page`);
  if (!field.value.endsWith(burst)) throw new Error(`the field reads ${JSON.stringify(field.value)}`);
  const gaps = stamps.slice(1).map((at, i) => at - stamps[i]).sort((a, b) => a - b);
  const pick = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return { keyMs: pick(0.5), keyP90Ms: pick(0.9), drainMs: stamps[stamps.length - 1] - stamps[0] };
}

// The window shows its first frame a while after the page has loaded.
await sleep(probe ? 2000 : 200);
(await wait(() => withText('.tabs button', /写植|Lettering/))).click();
(await wait(() => $('.pane.stages .flagrow'))).click();
const lettering = await typeInto(await wait(() => $('.pane.stages .card.sel textarea')));
const chat = await typeInto(await wait(() => $('.pane.chat .composer textarea')));
return { lettering, chat, composited: matchMedia('(-webkit-transform-3d)').matches };
