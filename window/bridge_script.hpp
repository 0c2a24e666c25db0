#pragma once
// The script injected at document start that defines window.__MORV_BRIDGE__
// (window/bridge.js, compiled in).
#include <optional>
#include <string>
#include <string_view>

namespace morv::window {

// The script for the app's top document only. Every message it posts begins
// with `caller_key`, which no other frame ever sees: any frame can reach the
// message handler, only the top document can call.
std::string bridge_script(std::string_view caller_key);

// A fresh random key (32 hexadecimal digits) from the system's random source.
std::string new_caller_key();

// The call's text without the key, or nothing when it does not begin with it.
std::optional<std::string_view> strip_caller_key(std::string_view message, std::string_view caller_key);

}  // namespace morv::window
