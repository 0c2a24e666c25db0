#include "art/text.hpp"

#include "text/json_escape.hpp"
#include "text/utf8.hpp"

#include <glib.h>

namespace morv::art {

std::size_t scalar_count(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string last_scalars(std::string_view text, std::size_t count) {
  std::size_t start = text.size(), taken = 0;
  while (start > 0 && taken < count) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) ++taken;
  }
  return std::string(text.substr(start));
}

std::string unicode_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = utf8::sequence_at(text, i);
    if (len == 0) {  // not reached for valid text; keep the byte as it stands
      out += text[i++];
      continue;
    }
    const char32_t c = utf8::decode_at(text, i, len);
    i += len;
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    } else if (c == 0x130) {
      // The one full mapping that differs from the simple one: İ → i + U+0307.
      out += "i\xCC\x87";
    } else {
      // GLib's tables, unlike tolower() and g_utf8_strdown(), ignore the locale.
      utf8::append(out, static_cast<char32_t>(g_unichar_tolower(static_cast<gunichar>(c))));
    }
  }
  return out;
}

std::optional<std::string> decode_json_string(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i]);
    if (b == '"' || b < 0x20) return std::nullopt;
    if (b != '\\') {
      out += raw[i++];
      continue;
    }
    ++i;
    if (!json_escape::read(raw, i, out)) return std::nullopt;
  }
  return out;
}

}  // namespace morv::art
