/*
 * Decides whether a text is blank by walking it one UTF-8 sequence at a time and testing each
 * decoded code point against the White_Space list.
 */
#include "store/detail/utf8.hpp"

namespace morv::utf8 {
namespace {

bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

bool blank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = sequence_at(text, pos);
    // An invalid sequence ends the walk with false, so broken text never counts as blank.
    if (length == 0 || !white_space(decode_at(text, pos, length))) return false;
    pos += length;
  }
  return true;
}

}  // namespace morv::utf8
