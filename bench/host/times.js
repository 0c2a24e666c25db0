// Probe of the benchmark: when the page's first script and its module scripts
// ran, and the page as it is shown, without scripts and with its style sheets
// inlined, for the bare window to show the same content.
// The interface draws itself after its scripts ran; the copy waits for that.
const root = document.getElementById('root');
for (let i = 0; i < 200 && !(root && root.childElementCount > 0); i += 1) {
  await new Promise((done) => setTimeout(done, 50));
}
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
const css = [...document.styleSheets]
  .map((sheet) => [...sheet.cssRules].map((rule) => rule.cssText).join('\n'))
  .join('\n');
const copy = document.documentElement.cloneNode(true);
copy.querySelectorAll('script, link').forEach((element) => element.remove());
const style = document.createElement('style');
style.textContent = css;
copy.querySelector('head').append(style);
// WebKit answers the 3D-transform query only while it composites the page.
const composited = matchMedia('(-webkit-transform-3d)').matches;
return { ...window.__probeTimes, composited, page: `<!doctype html>${copy.outerHTML}` };
