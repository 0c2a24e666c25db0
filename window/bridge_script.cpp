#include "window/bridge_script.hpp"

#include "text/fill.hpp"
#include "window/texts.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace morv::window {

namespace {

constexpr std::string_view kKeyMark = "@CALLER_KEY@";

// Replies are always the envelope text; a failed call rejects with the
// command's error value itself (an object tagged by `kind`, or a text). A call
// answered later gets a number at once and its envelope under that number
// through `__MORV_BRIDGE_ANSWER__`, which takes only what carries the key.
// What the script uses is taken before any page script runs, so the page
// cannot swap it for something that reads the key.
constexpr std::string_view kScript = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.morv;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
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
  const invoke = async (cmd, args) => {
    let text = await post(key + stringify({ cmd, args: args === undefined ? {} : args }));
    if (typeof text === 'number') text = await later(text);
    const answer = parse(text);
    if (answer.ok) return answer.value;
    throw answer.error;
  };
  const answerLater = (from, id, text) => {
    if (from !== key) return;
    const resolve = waiting.get(id);
    if (resolve) {
      waiting.delete(id);
      resolve(text);
    } else {
      early.set(id, text);
    }
  };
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
})();)JS";

}  // namespace

std::string bridge_script(std::string_view caller_key) {
  std::string script(kScript);
  script.replace(script.find(kKeyMark), kKeyMark.size(), caller_key);
  return script;
}

std::string new_caller_key() {
  std::array<unsigned char, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(text::fill(window_texts::kNoRandom, {{"why", std::strerror(errno)}}));
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char byte : bytes) {
    key += kHex[byte >> 4];
    key += kHex[byte & 0xF];
  }
  return key;
}

std::optional<std::string_view> strip_caller_key(std::string_view message, std::string_view caller_key) {
  if (caller_key.empty() || !message.starts_with(caller_key)) return std::nullopt;
  return message.substr(caller_key.size());
}

}  // namespace morv::window
