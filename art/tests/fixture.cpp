/*
 * Implements the art tests' helpers. They pin a file's access and modification times to one
 * instant, make seeded filler that starts with the PNG signature, and turn arbitrary case text
 * into a short, escaped, one-line label. They also prepare the process so that children find the
 * `codex` folder first on PATH.
 */
#include "art/tests/fixture.hpp"

#include "text/utf8.hpp"

#include <sys/stat.h>
#include <fcntl.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace morv::art::testing {

void set_mtime(const std::filesystem::path& path, WallTime when) {
  const auto ns = when.time_since_epoch().count();
  // Both times get the same instant, split from nanoseconds: 1'500'000'000 ns becomes {1 s,
  // 500'000'000 ns}. Any failure throws.
  const timespec times[2] = {{ns / 1'000'000'000, ns % 1'000'000'000}, {ns / 1'000'000'000, ns % 1'000'000'000}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat failed");
}

std::string image_bytes(std::size_t size, unsigned seed) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // Each step keeps the top byte of a linear congruential update that starts from `seed`, so equal
  // seeds give equal bytes. A size under 8 cuts into the signature itself.
  unsigned h = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    h = h * 1103515245u + 12345u;
    bytes += static_cast<char>(h >> 24);
  }
  bytes.resize(size);
  return bytes;
}

std::string case_label(std::string_view text, std::size_t limit) {
  if (text.empty()) return "(empty)";
  const bool is_text = utf8::valid(text);
  std::vector<std::string> units;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // Lead bytes are grouped with their continuation bytes only when the whole text is valid
    // UTF-8. Otherwise each byte from 0x80 up is escaped on its own.
    if (is_text && byte >= 0xC0) length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    // A backslash at the very end would escape the list separator after the name.
    const bool last_backslash = byte == '\\' && i + 1 == text.size();
    if (byte < 0x20 || byte == 0x7F || byte == ';' || last_backslash || (byte >= 0x80 && !is_text)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      units.push_back(std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF]);
    } else {
      units.emplace_back(text.substr(i, length));
    }
    i += length;
  }
  std::string label;
  const std::size_t half = limit / 2;
  for (std::size_t k = 0; k < units.size(); ++k) {
    // Units are counted, not bytes, so an escape or a multibyte character counts once. With limit
    // 48 and 100 units, the label keeps units 0–23, then "...", then units 76–99.
    if (units.size() > limit && k == half) {
      label += "...";
      k = units.size() - half;
    }
    label += units[k];
  }
  return label;
}

std::filesystem::path stand_in_dir() { return MORV_STAND_IN_DIR; }

void prepare_process() {
  std::signal(SIGPIPE, SIG_IGN);
  const char* path = std::getenv("PATH");
  const std::string joined = stand_in_dir().string() + ":" + (path ? path : "/usr/bin:/bin");
  ::setenv("PATH", joined.c_str(), 1);
  ::setenv("OPENAI_API_KEY", "sk-test-openai", 1);
  ::setenv("CODEX_API_KEY", "sk-test-codex", 1);
}

}  // namespace morv::art::testing
