// The bridge's page script (window/bridge.js) against a stand-in message
// handler and fetch: what it posts, how it settles each kind of reply, and that
// an answer without the caller key settles nothing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const KEY = '0123456789abcdef0123456789abcdef';
const source = readFileSync(new URL('../bridge.js', import.meta.url), 'utf8');

// The scheme's response as the script reads it, settled in microtasks only, so
// that any turn of the event loop between pages is the script's own.
class Served {
  constructor(body, status = 200) {
    this.body = body;
    this.status = status;
  }

  get ok() { return this.status >= 200 && this.status < 300; }

  async text() { return this.body; }
}

// A page with the script in it. `reply(message, page)` is the host: it answers
// each post with an envelope text or a number; `bodies` are what the app's
// scheme serves, each once: a text, or a function that is called as its
// address is fetched and returns the text. `log` takes each address as it is
// fetched, each text as the script parses it, each list made at a length and
// each frame drawn. A page that `draws` no frames is a hidden one; one whose
// `timers` are held back never runs them (WebKit holds back a timer set from a
// timer's turn). A key `press`ed is one that the page's own handler stops
// where it lands: only listeners on the way down to it hear it.
function page(reply, bodies = {}, log = [], { draws = true, timers = true } = {}) {
  const posted = [];
  const capturing = [];
  const window = {
    addEventListener: (type, listener, capture) => {
      if (capture === true || capture?.capture === true) capturing.push({ type, listener });
    },
    webkit: { messageHandlers: { morv: { postMessage: async (message) => {
      posted.push(message);
      return reply(message, window);
    } } } },
    fetch: async (url) => {
      log.push(url);
      const served = bodies[url];
      delete bodies[url];
      const body = typeof served === 'function' ? served() : served;
      return body === undefined ? new Served('', 404) : new Served(body);
    },
    Response: Served,
    setTimeout: timers ? setTimeout : () => 0,
    // A port's message is a task of its own, queued among the timers due by
    // then, as in the page; it is never held back.
    MessageChannel: class {
      constructor() {
        this.port1 = { onmessage: null };
        this.port2 = { postMessage: (data) => setTimeout(() => this.port1.onmessage?.({ data }), 0) };
      }
    },
    requestAnimationFrame: (drawn) => {
      if (draws) setTimeout(() => { log.push('frame'); drawn(); }, 1);
    },
    Number,
    Array: new Proxy(Array, { construct: (List, args) => {
      log.push(`list ${args.join()}`);
      return new List(...args);
    } }),
  };
  const json = { stringify: JSON.stringify, parse: (text) => { log.push(`parse ${text}`); return JSON.parse(text); } };
  new Function('window', 'JSON', source.replace('@CALLER_KEY@', KEY))(window, json);
  // The keyboard's presses are trusted; a script's own keydown is not.
  const press = (event) => {
    for (const { type, listener } of capturing) if (type === 'keydown') listener({ isTrusted: true, ...event });
  };
  return { bridge: window.__MORV_BRIDGE__, answer: window.__MORV_BRIDGE_ANSWER__, keys: window.__MORV_KEYS__, press, posted,
    get fetched() { return log.filter((entry) => entry.startsWith('/')); } };
}

// Settled within a few turns of the event loop, or 'pending'. A call that
// should settle gets longer: an answer in pages takes a timer turn per page.
const outcome = (promise, ms = 20) => Promise.race([
  promise.then((value) => ({ value }), (error) => ({ error })),
  new Promise((done) => setTimeout(() => done('pending'), ms)),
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
    name: 'a list in pages comes back whole, in order, each page fetched once',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 6, '', '', '/__answer/p1\n/__answer/p2\n/__answer/p3'); return 6; },
    bodies: { '/__answer/p1': '[{"n":1},{"n":2}]', '/__answer/p2': '[{"why":"見開き"}]', '/__answer/p3': '[3]' },
    settles: { value: [{ n: 1 }, { n: 2 }, { why: '見開き' }, 3] },
    fetched: ['/__answer/p1', '/__answer/p2', '/__answer/p3'],
  },
  {
    name: 'a count that is more than the pages hold leaves no holes',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 6, '', '', '/__answer/p1\n/__answer/p2', 5); return 6; },
    bodies: { '/__answer/p1': '[1,2]', '/__answer/p2': '[3]' },
    settles: { value: [1, 2, 3] },
  },
  {
    name: 'a count that is less than the pages hold loses nothing',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 6, '', '', '/__answer/p1\n/__answer/p2', 1); return 6; },
    bodies: { '/__answer/p1': '[1,2]', '/__answer/p2': '[3]' },
    settles: { value: [1, 2, 3] },
  },
  {
    name: 'a count that is no count is taken as none',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 6, '', '', '/__answer/p1', -1.5); return 6; },
    bodies: { '/__answer/p1': '[1,2]' },
    settles: { value: [1, 2] },
  },
  {
    name: 'a list of one page',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 6, '', '', '/__answer/p1'); return 6; },
    bodies: { '/__answer/p1': '[{"n":1}]' },
    settles: { value: [{ n: 1 }] },
    fetched: ['/__answer/p1'],
  },
  {
    name: 'pages with a wrong key are never fetched',
    reply: (m, w) => { w.__MORV_BRIDGE_ANSWER__('nope', 6, '', '', '/__answer/p1\n/__answer/p2'); return 6; },
    bodies: { '/__answer/p1': '[1]', '/__answer/p2': '[2]' },
    settles: 'pending',
    fetched: [],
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
    const settled = await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' }), settles === 'pending' ? 20 : 2000);
    assert.deepEqual(settled, settles);
    if (fetched) assert.deepEqual(p.fetched, fetched);
  });
}

test('an address already fetched fails the call instead of hanging', async () => {
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '/__answer/gone'); return 1; });
  const settled = await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' }));
  assert.match(String(settled.error), /404/);
});

test('a page that is not served fails the call and names the page', async () => {
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '', '/__answer/p1\n/__answer/gone\n/__answer/p3'); return 1; },
    { '/__answer/p1': '[1]', '/__answer/p3': '[3]' });
  const settled = await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' }), 2000);
  assert.match(String(settled.error), /\/__answer\/gone: 404 \(page 2 of 3\)/);
});

// The page paints only between tasks: a timer due once the first page is in
// runs before the last page is parsed.
test('the script yields to the event loop between pages', async () => {
  const log = [];
  const timerAtFirstPage = () => { setTimeout(() => log.push('timer'), 0); return '[1]'; };
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '', '/__answer/p1\n/__answer/p2\n/__answer/p3'); return 1; },
    { '/__answer/p1': timerAtFirstPage, '/__answer/p2': '[2]', '/__answer/p3': '[3]' }, log);
  assert.deepEqual(await p.bridge.invoke('morv_events_load', { workId: 'w1' }), [1, 2, 3]);
  const timer = log.indexOf('timer');
  assert.ok(timer >= 0 && timer < log.indexOf('parse [3]'), log.join());
});

// Grown element by element, a large list copies itself whole near its
// end, which holds up a frame; made at its count, it never grows. Made in the
// answer's own turn, it holds up the frame the answer's arrival already
// delays: it waits for the next one.
test('a list in pages is made at its count after the next frame, before its first page is parsed', async () => {
  const log = [];
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '', '/__answer/p1\n/__answer/p2', 3); return 1; },
    { '/__answer/p1': '[1,2]', '/__answer/p2': '[3]' }, log);
  assert.deepEqual(await p.bridge.invoke('morv_events_load', { workId: 'w1' }), [1, 2, 3]);
  assert.deepEqual(log.filter((entry) => entry.startsWith('list ')), ['list 3']);
  const frame = log.indexOf('frame');
  assert.ok(frame >= 0 && frame < log.indexOf('list 3'), log.join());
  assert.ok(log.indexOf('list 3') < log.indexOf('parse [1,2]'), log.join());
});

test('a hidden page, which draws no frames, still gets its list', async () => {
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '', '/__answer/p1\n/__answer/p2', 3); return 1; },
    { '/__answer/p1': '[1,2]', '/__answer/p2': '[3]' }, [], { draws: false });
  assert.deepEqual(await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' }), 2000), { value: [1, 2, 3] });
});

test('a list in pages comes in while the page holds its timers back', async () => {
  const p = page((m, w) => { w.__MORV_BRIDGE_ANSWER__(KEY, 1, '', '', '/__answer/p1\n/__answer/p2\n/__answer/p3', 3); return 1; },
    { '/__answer/p1': '[1]', '/__answer/p2': '[2]', '/__answer/p3': '[3]' }, [], { timers: false });
  assert.deepEqual(await outcome(p.bridge.invoke('morv_events_load', { workId: 'w1' }), 2000), { value: [1, 2, 3] });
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

// What a key does to the field (its input, the page's microtasks after it)
// runs in the task of its keydown; the wait ends on a turn after that.
const pressed = [
  ['letters', [{ key: 'a' }, { key: 'b' }]],
  ['a bare modifier and a held key repeating', [{ key: 'Shift' }, { key: 'a' }, { key: 'a', repeat: true }]],
];
for (const [name, events] of pressed) {
  test(`the end's wait for keys ends once the page has taken each, ${name}`, async () => {
    const p = page(() => 0);
    const log = [];
    const waiting = p.keys(events.length, 5000).then((taken) => {
      log.push('taken');
      return taken;
    });
    for (const event of events.slice(0, -1)) p.press(event);
    assert.equal(await outcome(waiting), 'pending');
    p.press(events.at(-1));
    queueMicrotask(() => log.push('input'));
    assert.deepEqual(await outcome(waiting, 2000), { value: events.length });
    assert.deepEqual(log, ['input', 'taken']);
  });
}

test("the end's wait for keys already taken ends at once with how many", async () => {
  const p = page(() => 0);
  assert.deepEqual(await outcome(p.keys(0, 5000)), { value: 0 });
  p.press({ key: 'a' });
  p.press({ key: 'b' });
  assert.deepEqual(await outcome(p.keys(2, 5000)), { value: 2 });
  assert.deepEqual(await outcome(p.keys(1, 5000)), { value: 2 });
});

test("the end's wait counts no keydown that a script dispatched", async () => {
  const p = page(() => 0);
  for (let i = 0; i < 5; i += 1) p.press({ key: 'a', isTrusted: false });
  const waiting = p.keys(1, 5000);
  assert.equal(await outcome(waiting), 'pending');
  p.press({ key: 'b' });
  assert.deepEqual(await outcome(waiting, 2000), { value: 1 });
});

test("the end's wait for a key the page never gets ends after its time with the keys taken", async () => {
  const p = page(() => 0);
  p.press({ key: 'a' });
  const waiting = p.keys(3, 50);
  assert.equal(await outcome(waiting), 'pending');
  p.press({ key: 'b' });
  assert.deepEqual(await outcome(waiting, 2000), { value: 2 });
});
