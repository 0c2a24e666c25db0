// Frames while the window loads a record of 1,000,000 events: the page moves
// the work's title a little every frame (so every frame repaints) and stamps
// each requestAnimationFrame from the call until its answer is in the page.
// The gap that holds the page's own parse of the answer (one long task of the
// page's script) is reported apart; `longest` lists the longest gaps before it
// as [ms after the call, length]. A call asked meanwhile is timed too.
const root = document.getElementById('root');
for (let i = 0; i < 200 && !(root && root.childElementCount > 0); i += 1) {
  await new Promise((done) => setTimeout(done, 50));
}
const bridge = window.__MORV_BRIDGE__;
const moved = document.querySelector('.work-header-title') ?? document.body;
const stamps = [];
let running = true;
let frame = 0;
const tick = (at) => {
  stamps.push(at);
  frame += 1;
  moved.style.transform = `translate(${frame % 20}px, ${frame % 7}px)`;
  if (running) requestAnimationFrame(tick);
};
requestAnimationFrame(tick);
await new Promise((done) => setTimeout(done, 1000));
// The probe ends a script that runs past its time limit unless it shows signs of life.
const alive = setInterval(() => window.webkit.messageHandlers.probe.postMessage('alive'), 30000);
const began = performance.now();
const loading = bridge.invoke('morv_events_load', { workId: 'w-million' });
// Another call asked while the load runs, as the studio's start asks for the store path beside it.
await new Promise((done) => setTimeout(done, 200));
const asked = performance.now();
const path = await bridge.invoke('morv_store_path', {});
const otherCallMs = performance.now() - asked;
const loaded = await loading;
const ended = performance.now();
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
running = false;
clearInterval(alive);
moved.style.transform = '';
const gaps = [];
for (let i = 1; i < stamps.length; i += 1) {
  if (stamps[i - 1] >= began) gaps.push({ from: stamps[i - 1], to: stamps[i] });
}
const before = gaps.filter((g) => g.to <= ended);
// No frame at all from the call to its answer leaves one gap over the whole load.
const takingIn = gaps.find((g) => g.from <= ended && g.to > ended) ?? { from: ended, to: ended };
const noFrame = before.length === 0;
const longest = (list) => list.reduce((most, g) => Math.max(most, g.to - g.from), 0);
return {
  events: loaded.length,
  loadMs: ended - began,
  frames: before.length,
  longestGapMs: longest(before),
  over50: before.filter((g) => g.to - g.from > 50).length,
  pageParseGapMs: noFrame ? null : takingIn.to - takingIn.from,
  wholeLoadGapMs: noFrame ? takingIn.to - takingIn.from : null,
  longest: [...before].sort((a, b) => (b.to - b.from) - (a.to - a.from)).slice(0, 6)
    .map((g) => [Math.round(g.from - began), Math.round(g.to - g.from)]),
  otherCallMs: typeof path === 'string' ? otherCallMs : null,
};
