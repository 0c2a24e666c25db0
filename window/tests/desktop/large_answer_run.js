// A record larger than the direct reply takes (64 KiB), so its answer is
// fetched from the app's scheme; then the same load again, and a guessed
// answer address, which is served to nobody.
const bridge = window.__MORV_BRIDGE__;
const COUNT = 600;
const why = '見開きで十分。'.repeat(20);
const events = [];
for (let i = 0; i < COUNT; i += 1) {
  events.push({
    id: `0193f0a0-0000-7000-8000-${i.toString(16).padStart(12, '0')}`,
    workId: 'w-large',
    context: 'check',
    type: 'issue_dismissed',
    schemaVersion: 1,
    at: '2026-12-16T10:00:00.000Z',
    actor: { kind: 'user' },
    payload: { pageNo: i, code: 'panels-too-few', why },
  });
}
await bridge.invoke('morv_events_append', { events });
const settle = (promise) => promise.then((value) => ({ resolved: value }), (error) => ({ rejected: String(error) }));
const loads = await Promise.all([
  settle(bridge.invoke('morv_events_load', { workId: 'w-large' })),
  settle(bridge.invoke('morv_events_load_context', { workId: 'w-large', context: 'check' })),
]);
const summary = ({ resolved, rejected }) => resolved
  ? { count: resolved.length, bytes: JSON.stringify(resolved).length, pages: resolved.map((e) => e.payload.pageNo).join(), same: resolved.every((e) => e.payload.why === why) }
  : { rejected };
const guessed = await fetch(`/__answer/${'0'.repeat(64)}`);
return { loads: loads.map(summary), guessed: guessed.status };
