// First start: calls of every kind through the bridge, and what the page was served.
const bridge = window.__MORV_BRIDGE__;
const out = { hasBridge: typeof bridge === 'object' && typeof bridge.invoke === 'function' };
const event = {
  id: '0193f0a0-0000-7000-8000-000000000001',
  workId: 'w-desktop',
  context: 'check',
  type: 'issue_dismissed',
  schemaVersion: 1,
  at: '2026-12-16T10:00:00.000Z',
  actor: { kind: 'user' },
  payload: { pageNo: 1, code: 'panels-too-few', why: '見開きで十分' },
};
const settle = (promise) => promise.then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
out.version = await settle(bridge.invoke('app_version', {}));
out.storePath = await settle(bridge.invoke('morv_store_path', {}));
out.append = await settle(bridge.invoke('morv_events_append', { events: [event] }));
out.duplicate = await settle(bridge.invoke('morv_events_append', { events: [event] }));
out.unknown = await settle(bridge.invoke('morv_nope', {}));
out.badArgs = await settle(bridge.invoke('morv_events_load', {}));
out.loaded = await settle(bridge.invoke('morv_events_load', { workId: 'w-desktop' }));
out.available = await settle(bridge.invoke('morv_art_available'));
localStorage.setItem('morv.lang', 'en');

out.href = location.href;
out.title = document.title;
out.rendered = document.getElementById('root')?.childElementCount ?? 0;
const served = async (path) => {
  const response = await fetch(path);
  return { status: response.status, type: response.headers.get('content-type') };
};
const module = document.querySelector('script[type=module]');
out.module = module ? await served(module.src) : null;
out.index = await served('/index.html');
out.missing = await served('/assets/not-there.js');
// The window keeps to its origin: a file link and a data: frame go nowhere.
const link = document.createElement('a');
link.href = 'file:///etc/hostname';
document.body.append(link);
link.click();
const frame = document.createElement('iframe');
frame.src = 'data:text/html,<p>elsewhere</p>';
document.body.append(frame);
await new Promise((done) => setTimeout(done, 500));
out.afterLink = location.href;
out.frameHref = frame.contentWindow.location.href;
// A sandboxed frame of the page reaches the message handler itself, bypassing
// the bridge; its calls must fail.
out.framed = await new Promise((resolve) => {
  const sandboxed = document.createElement('iframe');
  sandboxed.sandbox = 'allow-scripts';
  sandboxed.srcdoc = `<script>
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.morv;
    const ask = (cmd) => handler
      ? handler.postMessage(JSON.stringify({ cmd, args: {} })).then(String, (e) => 'threw ' + e)
      : Promise.resolve('no handler');
    Promise.all([ask('app_version'), ask('morv_store_path')]).then((answers) => parent.postMessage(answers, '*'));
  <\/script>`;
  window.addEventListener('message', (e) => e.source === sandboxed.contentWindow && resolve(e.data));
  setTimeout(() => resolve('no answer'), 10000);
  document.body.append(sandboxed);
});
out.times = window.__probeTimes;
return out;
