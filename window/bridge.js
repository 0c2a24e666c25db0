// The page's end of the command bridge, injected into the app's top document at
// document start, before any page script runs. It defines
// window.__MORV_BRIDGE__.invoke(cmd, args), the host's way back in,
// window.__MORV_BRIDGE_ANSWER__, and window.__MORV_KEYS__, which the host's
// end awaits before the page records what it holds (host/BRIDGE.md).
//
// Every message it posts begins with the caller key, which no other frame ever
// sees: any frame can reach the message handler, only this document can call.
// A reply is the envelope text; a call answered later gets a number at once and
// its envelope under that number through __MORV_BRIDGE_ANSWER__, which takes
// only what carries the key. A large envelope comes as the address of a
// one-time fetch from the app's own scheme instead, and a large list the
// addresses of its pages and how many elements they hold, each parsed on its
// own with a turn of the event loop between them, so the page paints while a
// record comes in. What the script uses is
// taken before any page script runs, so the page cannot swap it for something
// that reads the key.
(() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.morv;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const fetchAnswer = window.fetch.bind(window);
  const bodyText = window.Response.prototype.text;
  const setTimer = window.setTimeout.bind(window);
  const onFrame = window.requestAnimationFrame.bind(window);
  const channel = new window.MessageChannel();
  const postTurn = channel.port2.postMessage.bind(channel.port2);
  const lines = Function.prototype.call.bind(String.prototype.split);
  const List = window.Array;
  const isCount = window.Number.isSafeInteger;
  const key = '@CALLER_KEY@';
  const waiting = new Map();
  const early = new Map();
  const later = (id) => new Promise((resolve) => {
    if (early.has(id)) {
      resolve(early.get(id));
      early.delete(id);
    } else {
      waiting.set(id, resolve);
    }
  });
  const envelopeAt = async (url) => {
    const response = await fetchAnswer(url, { cache: 'no-store' });
    if (!response.ok) throw new Error(`bridge answer ${url}: ${response.status}`);
    return bodyText.call(response);
  };
  // Settles with the text or the error, so a page asked for ahead of its turn
  // never rejects unheard.
  const pageAt = async (url) => {
    try {
      return { text: await envelopeAt(url) };
    } catch (error) {
      return { error };
    }
  };
  // A turn of the event loop as a task of the script's own, not a timer's: a
  // timer set from a timer's turn is held back, and over a large record's
  // pages that adds up (bench/host/README.md).
  const turnsWaiting = [];
  channel.port1.onmessage = () => turnsWaiting.shift()();
  const nextTurn = () => new Promise((resume) => {
    turnsWaiting.push(resume);
    postTurn(null);
  });
  // The turn just after the page's next frame; a page that draws none (a
  // hidden window) goes on a moment later instead.
  const afterFrame = () => new Promise((resume) => {
    let gone = false;
    const go = () => {
      if (gone) return;
      gone = true;
      nextTurn().then(resume);
    };
    onFrame(go);
    setTimer(go, 100);
  });
  // A few pages travel while one is parsed: each fetch waits on the host's
  // scheme, which hands its body over in small pieces.
  const ahead = 2;
  // The list is made at its full length before the pages are parsed: grown
  // element by element it copies itself whole each time it grows, and for a
  // large record one such copy holds up a frame. A count that is wrong costs
  // only that: the list is the elements that came. Making a large list takes
  // about as long as the answer's own arrival, so it waits for the frame
  // after it: the two in one frame's time hold the page up.
  const listAt = async (urls, count) => {
    const asked = [];
    for (let i = 0; i < urls.length && i < ahead; i += 1) asked[i] = pageAt(urls[i]);
    await afterFrame();
    const list = new List(isCount(count) && count > 0 && count < 2 ** 32 ? count : 0);
    let filled = 0;
    for (let i = 0; i < urls.length; i += 1) {
      const page = await asked[i];
      asked[i] = undefined;
      if (page.error) throw new Error(`${page.error.message} (page ${i + 1} of ${urls.length})`);
      if (i + ahead < urls.length) asked[i + ahead] = pageAt(urls[i + ahead]);
      const events = parse(page.text);
      for (let j = 0; j < events.length; j += 1) {
        list[filled] = events[j];
        filled += 1;
      }
      await nextTurn();
    }
    if (list.length > filled) list.length = filled;
    return list;
  };
  const invoke = async (cmd, args) => {
    let text = await post(key + stringify({ cmd, args: args === undefined ? {} : args }));
    if (typeof text === 'number') {
      const late = await later(text);
      if (late.pages) return listAt(lines(late.pages, '\n'), late.count);
      text = late.url ? await envelopeAt(late.url) : late.text;
    }
    const answer = parse(text);
    if (answer.ok) return answer.value;
    throw answer.error;
  };
  const answerLater = (from, id, text, url, pages, count) => {
    if (from !== key) return;
    const late = { text, url, pages, count };
    const resolve = waiting.get(id);
    if (resolve) {
      waiting.delete(id);
      resolve(late);
    } else {
      early.set(id, late);
    }
  };
  // Key presses the page has taken. The first listener of all, so no page
  // script can stop one going uncounted; the window counts those it hands
  // over, and the end waits for the two to agree. Only the keyboard's own
  // count: a keydown a script dispatches was never handed over. A wait ends
  // on the turn after its last key, once the key's own input and what the
  // page did with it have run, or after `ms` (a key the page never gets),
  // with the count so far.
  let keysTaken = 0;
  let keysAwaited = null;
  window.addEventListener('keydown', (event) => {
    if (!event.isTrusted) return;
    keysTaken += 1;
    if (keysAwaited && keysTaken >= keysAwaited.count) {
      const { resume } = keysAwaited;
      keysAwaited = null;
      nextTurn().then(resume);
    }
  }, true);
  const keysIn = (count, ms) => new Promise((resume) => {
    if (!(keysTaken < count)) return resume(keysTaken);
    let gone = false;
    const go = () => {
      if (gone) return;
      gone = true;
      resume(keysTaken);
    };
    keysAwaited = { count, resume: go };
    setTimer(go, ms);
  });
  Object.defineProperty(window, '__MORV_KEYS__', {
    value: keysIn,
    writable: false,
    configurable: false,
    enumerable: false,
  });
  Object.defineProperty(window, '__MORV_BRIDGE_ANSWER__', {
    value: answerLater,
    writable: false,
    configurable: false,
    enumerable: false,
  });
  Object.defineProperty(window, '__MORV_BRIDGE__', {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
