#include "text/json_escape.hpp"

#include "text/utf8.hpp"

#include <optional>

namespace morv::json_escape {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns nothing when fewer than four characters remain at `i` or any of them is not hex; it
// never moves `i`.
std::optional<char32_t> hex4(std::string_view s, std::size_t i) {
  if (i + 4 > s.size()) return std::nullopt;
  char32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int h = hex_value(s[i + k]);
    if (h < 0) return std::nullopt;
    v = (v << 4) | static_cast<char32_t>(h);
  }
  return v;
}

}  // namespace

bool read(std::string_view s, std::size_t& i, std::string& out) {
  if (i >= s.size()) return false;
  switch (s[i++]) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': break;
    default: return false;
  }
  const auto unit = hex4(s, i);
  if (!unit) return false;
  i += 4;
  char32_t c = *unit;
  // A low surrogate with no high one before it is refused.
  if (c >= 0xDC00 && c <= 0xDFFF) return false;
  if (c >= 0xD800 && c <= 0xDBFF) {
    if (i + 2 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return false;
    const auto low = hex4(s, i + 2);
    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
    i += 6;
    c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
  }
  utf8::append(out, c);
  return true;
}

}  // namespace morv::json_escape
