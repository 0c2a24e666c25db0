// An art run the author works through: the run is asked for, the author
// switches to another work and back while it runs, and the answer is awaited.
// The window is then left alone while the test watches it live on.
const bridge = window.__MORV_BRIDGE__;
const settle = (promise) => promise.then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const mark = 'morv-desktop-switch-5b1e';
const generated = settle(bridge.invoke('morv_art_generate', {
  prompt: `コマ 1: 窓辺の猫を描いてください。\n${mark}`,
  mark,
  model: null,
  refs: [],
}));
// The author goes to the other work and back every few seconds until the answer.
let answered = null;
generated.then((end) => (answered = end));
const away = [];
const back = [];
while (!answered) {
  await wait(3000);
  away.push(await settle(bridge.invoke('morv_events_load', { workId: 'w-other' })));
  back.push(await settle(bridge.invoke('morv_events_load', { workId: 'w-switch' })));
}
return { away, back, generated: answered };
