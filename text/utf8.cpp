/*
 * Whole-text validation, repair, decoding and encoding, built on the header's sequence_at. valid
 * and repaired both walk the text one character at a time through sequence_at. valid also skips
 * runs of ASCII a word at a time.
 */
#include "text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace morv::utf8 {
namespace {

// The caller must guarantee pos + 8 <= size. memcpy reads eight bytes from any alignment, and the
// mask tests the high bit of each byte.
bool ascii_word(std::string_view text, std::size_t pos) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + pos, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

bool valid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Most texts are ASCII: skip them eight bytes at a time.
    if (i + 8 <= text.size() && ascii_word(text, i)) {
      i += 8;
      continue;
    }
    // When a word holds any non-ASCII byte, only one character is consumed here, and the word test
    // is retried from the next position.
    const std::size_t length = sequence_at(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t invalid = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequence_at(text, i, invalid);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // invalid is at least 1 whenever length is 0, so the loop always advances.
      i += invalid;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

// Does no checking: `length` must be the value sequence_at returned for `i`.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t length) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (length == 1) return b0;
  // Keeps the payload bits of the lead byte. For "\xC3\xA9": 0xC3 & 0x1F = 3, then (3 << 6) |
  // (0xA9 & 0x3F) = 0xE9.
  char32_t c = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}

// The thresholds choose 1 to 4 bytes. For 0xE9 this gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
// 0xA9.
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace morv::utf8
