// An art run started and left running; the page waits while the harness ends
// the program.
const bridge = window.__MORV_BRIDGE__;
const mark = 'morv-desktop-quit-7a8b';
bridge.invoke('morv_art_generate', { prompt: `left running\n${mark}`, mark, model: null, refs: [] }).catch(() => {});
// A promise nothing can settle is collected, and WebKit then ends the probe's
// call early; a timer keeps the wait alive until the program ends.
for (;;) await new Promise((done) => setTimeout(done, 1000));
