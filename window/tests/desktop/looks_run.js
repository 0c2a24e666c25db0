// The window at its smallest size, in Japanese and then in English: the
// record's time, every badge's text, the header's controls, scroll bars beside
// the content rather than over it, the empty composer's rows, and the reader's
// drop-down. Each view waits for its screenshot.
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
const px = (style, ...names) => names.reduce((sum, name) => sum + parseFloat(style[name]), 0);

const BADGES = '.ev .who, .tab-count, .pwrap .flag, .qv-avatar, .qv-guide-avatar, .qv-guide-launch-mark';
const cutBadges = () =>
  [...document.querySelectorAll(BADGES)]
    .filter((b) => b.scrollWidth > b.clientWidth + 0.5 || b.scrollHeight > b.clientHeight + 0.5)
    .map((b) => b.textContent);

// Header controls drawn narrower or taller than their one line, against a
// hidden twin of each laid out at its natural width beside it.
const squeezed = () =>
  [...document.querySelectorAll('.work-header > button, .work-header-actions > *')].filter((el) => {
    const twin = el.cloneNode(true);
    twin.style.cssText += ';position:absolute;visibility:hidden;width:max-content';
    el.after(twin);
    const drawn = el.getBoundingClientRect();
    const natural = twin.getBoundingClientRect();
    twin.remove();
    return drawn.height > natural.height + 0.5 || drawn.width < natural.width - 0.5;
  }).map((el) => el.textContent || el.className);

// Every box that scrolls now, and those whose bar takes no room of its own and so
// lies over their content. The tab strip hides its bar; its edge buttons scroll it.
function scrollers() {
  const all = [];
  const covered = [];
  for (const el of document.querySelectorAll('*')) {
    const s = getComputedStyle(el);
    const scrolls = (o) => o === 'auto' || o === 'scroll';
    const down = scrolls(s.overflowY) && el.scrollHeight > el.clientHeight + 1;
    const across = scrolls(s.overflowX) && el.scrollWidth > el.clientWidth + 1 && !el.classList.contains('tabs');
    if (!down && !across) continue;
    const name = `${el.tagName.toLowerCase()}.${[...el.classList].join('.')}`;
    all.push(name);
    const barWidth = el.offsetWidth - el.clientWidth - px(s, 'borderLeftWidth', 'borderRightWidth');
    const barHeight = el.offsetHeight - el.clientHeight - px(s, 'borderTopWidth', 'borderBottomWidth');
    if ((down && barWidth < 1) || (across && barHeight < 1)) covered.push(name);
  }
  return { all, covered };
}

const choose = async (label) => {
  [...document.querySelectorAll('.langswitch button')].find((b) => b.textContent === label).click();
  await wait(() => $('.langswitch button.on')?.textContent === label);
};

async function look(name) {
  // The spread is drawn once its width is known.
  await wait(() => $('.pwrap'));
  const composer = $('.composer textarea');
  const out = {
    time: $('.ev .t').textContent, cutBadges: cutBadges(), squeezed: squeezed(), ...scrollers(),
    // The placeholder's lines against the rows shown.
    composer: { draft: composer.value, lines: composer.scrollHeight, rows: composer.clientHeight },
  };
  // The record list in view for the screenshot; the screen lags the page a little.
  $('.pane-body').scrollTop = 1e6;
  await sleep(1000);
  await post({ shot: name });
  return out;
}

// Under Xvfb the window shows its first frame a few seconds after the page has
// loaded; the screenshots need it.
await sleep(3000);
// With nothing saved the interface starts in the system's language: pick each.
await wait(() => $('.langswitch'));
await choose('日本語');
await wait(() => $('.msg .acts button')).then((b) => b.click());
await wait(() => $('.ev .t'));
const out = { language: navigator.language, ja: await look('studio-ja') };
await choose('English');
out.en = await look('studio-en');

$('.preview-row button').click();
const select = await wait(() => $('.rbar select'));
const s = getComputedStyle(select);
out.reader = {
  select: select.getBoundingClientRect().height,
  bySheet: px(s, 'lineHeight', 'paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth'),
};
await wait(() => $('.rstage .pwrap'));
await sleep(1000);
await post({ shot: 'reader' });
return out;
