#pragma once
// SHA-256 and Base64 through libsodium.
#include <optional>
#include <string>
#include <string_view>

namespace morv::art {

// 64 lower-case hexadecimal digits of the SHA-256 digest of `bytes`.
std::string sha256_of(std::string_view bytes);

// Standard Base64 with "=" padding, no line breaks.
std::string base64_encode(std::string_view bytes);

// A character of the standard alphabet or the padding "=".
bool is_base64_char(char c);

// Strict standard Base64: canonical padding, length a multiple of 4, zero
// unused bits, nothing outside the alphabet. Nothing when any rule fails.
std::optional<std::string> base64_decode_strict(std::string_view text);

}  // namespace morv::art
