// Restart while an agent runs: the art run is started and left running; once
// the harness says so (by storing an image under `go`), the restart is asked for.
const bridge = window.__MORV_BRIDGE__;
const go = 'a'.repeat(64);
const mark = 'morv-desktop-restart-1c2d';
bridge.invoke('morv_art_generate', { prompt: `slow\n${mark}`, mark, model: null, refs: [] }).catch(() => {});
for (let i = 0; i < 600 && (await bridge.invoke('morv_art_read', { sha256: go })) === null; i += 1) {
  await new Promise((done) => setTimeout(done, 100));
}
return await bridge.invoke('plugin:process|restart', {}).then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
