// Probe of the frame-time figure: the work's title in the header nudged by a
// few pixels every frame, so each frame repaints, and the page's frame times
// taken from requestAnimationFrame. The same script runs in the studio and in
// the bare window showing the studio's page.
const root = document.getElementById('root');
for (let i = 0; i < 200 && !(root && root.childElementCount > 0); i += 1) {
  await new Promise((done) => setTimeout(done, 50));
}
const frame = () => new Promise((done) => requestAnimationFrame(done));
const moved = document.querySelector('.work-header-title');
const warmup = 5;
const steps = 60;
const stamps = [];
for (let i = 0; i < warmup + steps; i += 1) {
  moved.style.transform = `translate(${i % 20}px, ${i % 7}px)`;
  const at = await frame();
  if (i >= warmup) stamps.push(at);
}
moved.style.transform = '';
const gaps = stamps.slice(1).map((at, i) => at - stamps[i]).sort((a, b) => a - b);
const pick = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
return { frameMs: pick(0.5), frameP90Ms: pick(0.9) };
