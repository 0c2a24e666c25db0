// An art run, then a restart once the harness says so (by storing an image
// under `go`), so that the program it has put in place runs next.
const bridge = window.__MORV_BRIDGE__;
const go = 'a'.repeat(64);
const mark = 'morv-desktop-restart-fds-5e6f';
await bridge.invoke('morv_art_available', {});
await bridge.invoke('morv_art_generate', { prompt: `fds\n${mark}`, mark, model: null, refs: [] });
for (let i = 0; i < 600 && (await bridge.invoke('morv_art_read', { sha256: go })) === null; i += 1) {
  await new Promise((done) => setTimeout(done, 100));
}
return await bridge.invoke('plugin:process|restart', {}).then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
