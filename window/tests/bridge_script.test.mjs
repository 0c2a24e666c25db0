// The bridge's page script (window/bridge.js) against a stand-in message
// handler and fetch: what it posts, how it settles each kind of reply, and that
// an answer without the caller key settles nothing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const KEY = '0123456789abcdef0123456789abcdef';
const source = readFileSync(new URL('../bridge.js', import.meta.url), 'utf8');

// A page with the script in it. `reply(message, page)` is the host: it answers
// each post with an envelope text or a number; `bodies` are what the app's
// scheme serves, each once.
function page(reply, bodies = {}) {
  const posted = [];
  const fetched = [];
  const window = {
    webkit: { messageHandlers: { morv: { postMessage: async (message) => {
      posted.push(message);
      return reply(message, window);
    } } } },
    fetch: async (url) => {
      fetched.push(url);
      const body = bodies[url];
      delete bodies[url];
      return body === undefined ? new Response('', { status: 404 }) : new Response(body);
    },
    Response,
  };
  new Function('window', source.replace('@CALLER_KEY@', KEY))(window);
  return { bridge: window.__MORV_BRIDGE__, answer: window.__MORV_BRIDGE_ANSWER__, posted, fetched };
}

// Settled within a few turns of the event loop, or 'pending'.
const outcome = (promise) => Promise.race([
  promise.then((value) => ({ value }), (error) => ({ error })),
  new Promise((done) => setTimeout(() => done('pending'), 20)),
]);

test('every post carries the key, then the call', async () => {
  const { bridge, posted } = page(() => '{"ok":true,"value":null}');
  await bridge.invoke('morv_events_load', { workId: 'w1' });
  await bridge.invoke('morv_work_ids');
  assert.deepEqual(posted.map((m) => m.slice(0, KEY.length)), [KEY, KEY]);
  assert.deepEqual(posted.map((m) => JSON.parse(m.slice(KEY.length))), [
    { cmd: 'morv_events_load', args: { workId: 'w1' } },
    { cmd: 'morv_work_ids', args: {} },
  ]);
});

const replies = [
  {
    name: 'an envelope text replied at once',
    reply: () => '{"ok":true,"value":[1,2]}',
    settles: { value: [1, 2] },
  },
  {
    name: 'a rejection keeps the error value itself',
    reply: () => '{"ok":false,"error":{"kind":"duplicate","ids":["e1"]}}',
    settles: { error: { kind: 'duplicate', ids: ['e1'] } },
  },
  {
    name: 'a number settled by its answer',
    reply: (m, w) => { setTimeout(() => w.__MORV_BRIDGE_ANSWER__(KEY, 7, '{"ok":true,"value":"late"}'), 5); return 7; },
    settles: { value: 'late' },
  },
  {
    name: 'an answer that arrives before its number',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 3, '{"ok":true,"value":"early"}'); return 3; },
    settles: { value: 'early' },
  },
  {
    name: 'an answer under another number settles nothing',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 4, '{"ok":true,"value":"other"}'); return 3; },
    settles: 'pending',
  },
  {
    name: 'an answer with a wrong key settles nothing',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(`${KEY.slice(1)}0`, 3, '{"ok":true,"value":"forged"}'); return 3; },
    settles: 'pending',
  },
  {
    name: 'an answer with no key settles nothing',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(undefined, 3, '{"ok":true,"value":"forged"}'); return 3; },
    settles: 'pending',
  },
  {
    name: 'an answer with the key alone as a prefix settles nothing',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(`${KEY}x`, 3, '{"ok":true,"value":"forged"}'); return 3; },
    settles: 'pending',
  },
  {
    name: 'a large answer fetched once from its address',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 5, '', '/__answer/t1'); return 5; },
    bodies: { '/__answer/t1': '{"ok":true,"value":{"big":"イベント"}}' },
    settles: { value: { big: 'イベント' } },
    fetched: ['/__answer/t1'],
  },
  {
    name: 'a large rejection fetched from its address',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 5, '', '/__answer/t2'); return 5; },
    bodies: { '/__answer/t2': '{"ok":false,"error":"too big"}' },
    settles: { error: 'too big' },
    fetched: ['/__answer/t2'],
  },
  {
    name: 'an address with a wrong key is never fetched',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__('nope', 5, '', '/__answer/t3'); return 5; },
    bodies: { '/__answer/t3': '{"ok":true,"value":1}' },
    settles: 'pending',
    fetched: [],
  },
];

for (const { name, reply, bodies, settles, fetched } of replies) {
  test(name, async () => {
    const p = page(reply, { ...bodies });
    assert.deepEqual(await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' })), settles);
    if (fetched) assert.deepEqual(p.fetched, fetched);
  });
}

test('an address already fetched fails the call instead of hanging', async () => {
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '/__answer/gone'); return 1; });
  const settled = await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' }));
  assert.match(String(settled.error), /404/);
});

test('calls answered out of order each get their own answer', async () => {
  let next = 0;
  const p = page(() => next++);
  const first = p.bridge.invoke('a');
  const second = p.bridge.invoke('b');
  await new Promise((done) => setTimeout(done, 5));
  p.answer(KEY, 1, '{"ok":true,"value":"second"}');
  p.answer(KEY, 0, '{"ok":true,"value":"first"}');
  assert.deepEqual(await Promise.all([first, second]), ['first', 'second']);
});
