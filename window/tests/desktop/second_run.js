// Second start on the same data: the event and the saved language are still there.
const bridge = window.__MORV_BRIDGE__;
return {
  loaded: await bridge.invoke('morv_events_load', { workId: 'w-desktop' }),
  workIds: await bridge.invoke('morv_work_ids', {}),
  lang: localStorage.getItem('morv.lang'),
};
