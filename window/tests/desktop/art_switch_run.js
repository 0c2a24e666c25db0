// Art runs the author works through: two runs are asked for a little apart,
// the author switches to another work and back while they run, and each
// answer is awaited. The window is then left alone while the test watches it
// live on. The pauses between calls are longer than WebKit keeps an idle
// script context (ten seconds), so each run outlasts the context its call came
// in with and answers after newer ones have taken its place.
const bridge = window.__MORV_BRIDGE__;
const settle = (promise) => promise.then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const started = Date.now();
const at = (ms) => wait(Math.max(0, started + ms - Date.now()));
const away = [];
const back = [];
const after = [];
async function switchWorks(ms) {
  await at(ms);
  away.push(await settle(bridge.invoke('morv_events_load', { workId: 'w-other' })));
  back.push(await settle(bridge.invoke('morv_events_load', { workId: 'w-switch' })));
}
async function artRun(ms, n) {
  await at(ms);
  const mark = `morv-desktop-switch-5b1e-${n}`;
  const end = await settle(bridge.invoke('morv_art_generate', {
    prompt: `コマ ${n + 1}: 窓辺の猫を描いてください。\n${mark}`,
    mark,
    model: null,
    refs: [],
  }));
  // The page takes up the answer with a call of its own.
  await wait(300);
  after.push(await settle(bridge.invoke('morv_events_load', { workId: 'w-switch' })));
  return end;
}
const [first, second] = await Promise.all([artRun(0, 0), artRun(12000, 1), switchWorks(1000),
  switchWorks(12500), switchWorks(24000)]);
return { away, back, after, generated: [first, second] };
