// What the benches' page scripts share, put before each of them (see
// beside_chromium.mjs): a pause, a wait for what `find` finds, and the next
// frame of the page.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
async function wait(find) {
  for (let i = 0; i < 300; i += 1, await sleep(50)) {
    const found = find();
    if (found) return found;
  }
  throw new Error(`never appeared: ${find}`);
}
const frame = () => new Promise((done) => requestAnimationFrame(done));
