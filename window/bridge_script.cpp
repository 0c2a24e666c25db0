/*
 * Builds the injected bridge script with a caller key written into it, makes those keys from the
 * system's random source, and checks that an incoming message starts with the key before handing
 * on the rest.
 */
#include "window/bridge_script.hpp"

#include "text/fill.hpp"
#include "window/bridge_js.hpp"
#include "window/texts.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace morv::window {

namespace {

constexpr std::string_view kKeyMark = "@CALLER_KEY@";

}  // namespace

std::string bridge_script(std::string_view caller_key) {
  std::string script(kBridgeJs);
  // Only the first occurrence of the mark is replaced.
  script.replace(script.find(kKeyMark), kKeyMark.size(), caller_key);
  return script;
}

std::string new_caller_key() {
  std::array<unsigned char, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    // An interrupted call is retried; any other failure or a zero count throws.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(text::fill(window_texts::kNoRandom, {{"why", std::strerror(errno)}}));
    // getrandom may fill fewer bytes than asked, so the loop continues from where it stopped until
    // all 16 are set.
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char byte : bytes) {
    // High nibble first: byte 0xA7 gives "a7", so 16 bytes give 32 hexadecimal digits.
    key += kHex[byte >> 4];
    key += kHex[byte & 0xF];
  }
  return key;
}

std::optional<std::string_view> strip_caller_key(std::string_view message, std::string_view caller_key) {
  // An empty key refuses every message, so no call passes before a key is set.
  if (caller_key.empty() || !message.starts_with(caller_key)) return std::nullopt;
  return message.substr(caller_key.size());
}

}  // namespace morv::window
