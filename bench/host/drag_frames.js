// Probe of the drag figure: on the Lettering stage a balloon is dragged, its
// pointer moved every frame of the page (requestAnimationFrame). The frame
// interval is the gap between the frames that reached the display: in the
// studio's window the toolkit's draws of the window, which the probe build
// reports ("renders"), since without compositing WebKit may run the page's
// frames faster than it shows them; in Chromium, where every frame of the
// page is shown, the page's frames. Run as the body of an async function,
// after page_waits.js.
const tab = await wait(() => [...document.querySelectorAll('.tabs button')]
  .find((b) => /写植|Lettering/.test(b.textContent)));
tab.click();
const balloon = await wait(() => document.querySelector('.pane.stages .letters .balloon'));
balloon.scrollIntoView({ block: 'center', inline: 'center' });
for (let i = 0; i < 10; i += 1) await frame();
const box = balloon.getBoundingClientRect();
const x0 = box.left + box.width / 2;
const y0 = box.top + box.height / 2;
const pointer = (type, x, y) => balloon.dispatchEvent(new PointerEvent(type, {
  bubbles: true, cancelable: true, composed: true, pointerId: 1, pointerType: 'mouse', isPrimary: true,
  button: type === 'pointermove' ? -1 : 0, buttons: type === 'pointerup' ? 0 : 1, clientX: x, clientY: y,
}));

// The balloon circles its place, 40 px out, a full turn every 60 frames.
const probe = window.webkit?.messageHandlers?.probe;
const renders = async () => JSON.parse(await probe.postMessage('renders'));
const warmup = 10;
const steps = 120;
const stamps = [];
let drawn = [];
pointer('pointerdown', x0, y0);
for (let i = 0; i < warmup + steps; i += 1) {
  if (i === warmup && probe) await renders();
  const angle = (i / 60) * 2 * Math.PI;
  pointer('pointermove', x0 + 40 * Math.sin(angle), y0 + 40 * (1 - Math.cos(angle)));
  const at = await frame();
  if (i >= warmup) stamps.push(at);
}
if (probe) drawn = await renders();
// Dropped where it started: one more placement in the record, nothing else.
pointer('pointerup', x0, y0);
function spread(times) {
  const gaps = times.slice(1).map((at, i) => at - times[i]).sort((a, b) => a - b);
  const pick = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return { median: pick(0.5), p90: pick(0.9) };
}
const page = spread(stamps);
const shown = probe ? spread(drawn) : page;
return { frameMs: shown.median, frameP90Ms: shown.p90, frames: probe ? drawn.length : stamps.length,
  pageFrameMs: page.median, spanMs: stamps[stamps.length - 1] - stamps[0],
  composited: matchMedia('(-webkit-transform-3d)').matches };
