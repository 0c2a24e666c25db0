#pragma once
// Text rules of the agent's records and output, independent of the C locale.
// Whether bytes are UTF-8, and their repair, are text/'s `utf8::valid` and
// `utf8::repaired`.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morv::art {

// Number of Unicode scalar values of valid UTF-8 text.
std::size_t scalar_count(std::string_view text);

// The last `count` scalar values of valid UTF-8 text (all of it when shorter).
std::string last_scalars(std::string_view text, std::size_t count);

// Unicode lower-case mapping of every character of valid UTF-8 text.
std::string unicode_lower(std::string_view text);

// Whether `part` occurs in `text`: the scan and the diagnosis look for marks this way.
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Reads `"` + raw + `"` as one JSON string (RFC 8259); nothing when it is not one.
std::optional<std::string> decode_json_string(std::string_view raw);

}  // namespace morv::art
