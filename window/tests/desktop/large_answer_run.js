// A record larger than the direct reply takes (64 KiB), so its answer is
// fetched from the app's scheme; then the same load again; a record of
// several megabytes, whose answer comes in pages, by both loads; and a
// guessed answer address, which is served to nobody.
const bridge = window.__MORV_BRIDGE__;
const COUNT = 600;
const why = '見開きで十分。'.repeat(20);
const longWhy = '見開きで十分。'.repeat(150);
const record = (workId, count, text, first) => Array.from({ length: count }, (_, i) => ({
  id: `0193f0a0-0000-7000-8000-${(first + i).toString(16).padStart(12, '0')}`,
  workId,
  context: 'check',
  type: 'issue_dismissed',
  schemaVersion: 1,
  at: '2026-12-16T10:00:00.000Z',
  actor: { kind: 'user' },
  payload: { pageNo: i, code: 'panels-too-few', why: text },
}));
await bridge.invoke('morv_events_append', { events: record('w-large', COUNT, why, 0) });
await bridge.invoke('morv_events_append', { events: record('w-pages', COUNT * 2, longWhy, COUNT) });
const settle = (promise) => promise.then((value) => ({ resolved: value }), (error) => ({ rejected: String(error) }));
const loads = await Promise.all([
  settle(bridge.invoke('morv_events_load', { workId: 'w-large' })),
  settle(bridge.invoke('morv_events_load_context', { workId: 'w-large', context: 'check' })),
]);
const paged = await Promise.all([
  settle(bridge.invoke('morv_events_load', { workId: 'w-pages' })),
  settle(bridge.invoke('morv_events_load_context', { workId: 'w-pages', context: 'check' })),
]);
const summary = ({ resolved, rejected }) => resolved
  ? {
    count: resolved.length,
    bytes: new TextEncoder().encode(JSON.stringify(resolved)).length,
    pages: resolved.map((e) => e.payload.pageNo).join(),
    same: resolved.every((e) => e.payload.why === why || e.payload.why === longWhy),
  }
  : { rejected };
const guessed = await fetch(`/__answer/${'0'.repeat(64)}`);
return { loads: loads.map(summary), paged: paged.map(summary), guessed: guessed.status };
