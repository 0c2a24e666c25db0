// Right-click menus and a reload from outside the page. The page tells the test
// where to right-click (a plain heading, then, once that click arrived, the
// composer holding a draft), then has the view reloaded as the toolkit would.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const post = (message) => window.webkit.messageHandlers.probe.postMessage(message);
// Under Xvfb the window shows its first frame a few seconds after the page has
// loaded; the screenshots need it.
await sleep(3000);
let draft = null;
for (let i = 0; i < 100 && !draft; i++, await sleep(100)) draft = document.querySelector('.composer textarea');
if (!draft) throw new Error('no composer');

// Typed the way React hears it, then selected so Cut and Copy apply.
Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(draft, '下書きのセリフ');
draft.dispatchEvent(new Event('input', { bubbles: true }));
draft.focus();
draft.select();
window.__stillHere = true;
// Drawn before the test looks: the spread appears once its width is known.
for (let i = 0; i < 100 && !document.querySelector('.pwrap'); i++) await sleep(100);

const clicked = [];
document.addEventListener('contextmenu', (e) => clicked.push(e.target.tagName));
const centre = (el) => {
  const r = el.getBoundingClientRect();
  return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
};
// On a busy machine a click reaches the page seconds after it was sent; the
// second waits for the first, or it can be lost in the toolkit meanwhile.
const seen = async (count, what) => {
  for (let i = 0; i < 300 && clicked.length < count; i++) await sleep(100);
  if (clicked.length < count) throw new Error(`the right-click on ${what} never reached the page`);
};
await post({ plain: centre(document.querySelector('.side-label')) });
await seen(1, 'plain text');
await post({ draft: centre(draft) });
await seen(2, 'the draft');

await post('reload');
await sleep(1500);
return { clicked, stillHere: window.__stillHere === true, draft: document.querySelector('.composer textarea')?.value };
