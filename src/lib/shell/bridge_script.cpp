#include "src/lib/shell/bridge_script.hpp"

namespace morv::shell {

// Replies are always the envelope text; a failed call rejects with the
// command's error value itself (an object tagged by `kind`, or a text).
const char* const kBridgeScript = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.morv;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const invoke = async (cmd, args) => {
    const text = await post(JSON.stringify({ cmd, args: args === undefined ? {} : args }));
    const answer = JSON.parse(text);
    if (answer.ok) return answer.value;
    throw answer.error;
  };
  Object.defineProperty(window, '__MORV_BRIDGE__', {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();)JS";

}  // namespace morv::shell
