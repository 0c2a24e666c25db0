#pragma once
// The one UTF-8 rule of the studio: no overlong forms, no surrogates, nothing
// above U+10FFFF.
#include <cstddef>
#include <string>
#include <string_view>

namespace morv::utf8 {

// Length (1 to 4) of the well-formed character that starts at `i`, or 0 when
// the bytes there are not one; `invalid` is then the length of their maximal
// ill-formed part (at least 1). Inline: the payload reader calls it per character.
inline std::size_t sequence_at(std::string_view s, std::size_t i, std::size_t& invalid) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  invalid = 1;
  if (b0 < 0x80) return 1;
  std::size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i + k]);
    const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) return 0;
    invalid = k + 1;
  }
  return need + 1;
}

inline std::size_t sequence_at(std::string_view s, std::size_t i) {
  std::size_t invalid = 0;
  return sequence_at(s, i, invalid);
}

bool valid(std::string_view text);

// The text with each maximal ill-formed part (the longest start of a character
// that cannot be completed, or one stray byte) replaced by one U+FFFD, as the
// Unicode standard recommends and as a browser's TextDecoder does.
std::string repaired(std::string_view text);

// The scalar value of the well-formed character of `length` bytes at `i`.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t length);

// Appends the UTF-8 form of a scalar value.
void append(std::string& out, char32_t c);

}  // namespace morv::utf8
