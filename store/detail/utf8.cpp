#include "store/detail/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace morv::utf8 {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one character at `pos`; returns kInvalid and advances by one byte on a
// malformed sequence (overlong forms, surrogates and values past U+10FFFF included).
char32_t decode(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    ++pos;
    return kInvalid;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kInvalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kInvalid;
    }
    value = (value << 6) | (next & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kInvalid;
  }
  pos += length;
  return value;
}

bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool ascii_word(std::string_view text, std::size_t pos) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + pos, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

bool valid(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Most texts are ASCII: skip them eight bytes at a time.
    if (pos + 8 <= text.size() && ascii_word(text, pos)) {
      pos += 8;
      continue;
    }
    if (decode(text, pos) == kInvalid) return false;
  }
  return true;
}

std::string repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    if (decode(text, pos) == kInvalid) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

bool blank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = decode(text, pos);
    if (c == kInvalid || !white_space(c)) return false;
  }
  return true;
}

}  // namespace morv::utf8
