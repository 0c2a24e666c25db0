// Art through the real window: the stand-in agent is first on PATH.
const bridge = window.__MORV_BRIDGE__;
const settle = (promise) => promise.then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
const mark = 'morv-desktop-mark-7f3a';
const out = {};
out.available = await settle(bridge.invoke('morv_art_available', {}));
out.generated = await settle(bridge.invoke('morv_art_generate', {
  prompt: `コマ 1: 窓辺の猫を描いてください。\n${mark}`,
  mark,
  model: null,
  refs: [],
}));
const sha256 = out.generated.resolved?.sha256;
out.read = sha256 ? await settle(bridge.invoke('morv_art_read', { sha256 })) : null;
out.missing = await settle(bridge.invoke('morv_art_read', { sha256: '0'.repeat(64) }));
return out;
