#pragma once
// The script injected at document start that defines window.__MORV_BRIDGE__.

namespace morv::shell {

extern const char* const kBridgeScript;

}  // namespace morv::shell
