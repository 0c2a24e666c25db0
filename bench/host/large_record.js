// A large record through the bridge: 50,000 events on one work, then the page's
// load of them timed (median of 5), beside the page's own parse of a text of
// the same size. What is left is the host's JSON text plus its way to the page.
const bridge = window.__MORV_BRIDGE__;
const COUNT = 50000;
const BATCH = 1000;
const ROUNDS = 5;
const why = '見開きで十分。'.repeat(12);
const hex = (n) => n.toString(16).padStart(12, '0');
for (let start = 0; start < COUNT; start += BATCH) {
  const events = [];
  for (let i = start; i < start + BATCH; i += 1) {
    events.push({
      id: `0193f0a0-0000-7000-8000-${hex(i)}`,
      workId: 'w-large',
      context: 'check',
      type: 'issue_dismissed',
      schemaVersion: 1,
      at: '2026-12-16T10:00:00.000Z',
      actor: { kind: 'user' },
      payload: { pageNo: 1 + (i % 200), code: 'panels-too-few', why },
    });
  }
  await bridge.invoke('morv_events_append', { events });
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const loads = [];
const parses = [];
let bytes = 0;
for (let round = 0; round < ROUNDS; round += 1) {
  const began = performance.now();
  const loaded = await bridge.invoke('morv_events_load', { workId: 'w-large' });
  loads.push(performance.now() - began);
  if (loaded.length !== COUNT) throw new Error(`loaded ${loaded.length} events`);
  const text = JSON.stringify({ ok: true, value: loaded });
  bytes = new TextEncoder().encode(text).length;
  const parsing = performance.now();
  JSON.parse(text);
  parses.push(performance.now() - parsing);
}
return { events: COUNT, bytes, loadMs: median(loads), parseMs: median(parses), loads, parses };
