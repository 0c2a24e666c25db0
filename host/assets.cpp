/*
 * Finds a table entry by binary search on its key, decodes it with Brotli's one-shot decoder into
 * a buffer of exactly the recorded size, and maps a key's extension to a content type.
 */
#include "host/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace morv {

const AssetEntry* find_asset(AssetTable table, std::string_view key) {
  // Needs the table sorted in byte-wise key order; a missing key lands on a neighbour or the end,
  // and the equality check rejects it.
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  return it != table.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::string> decode_asset(const AssetEntry& entry) {
  std::string out(entry.decoded_size, '\0');
  std::size_t size = out.size();
  auto* dest = reinterpret_cast<std::uint8_t*>(out.data());
  auto result = BrotliDecoderDecompress(entry.compressed_size, entry.compressed, &size, dest);
  // Output shorter than recorded, or a stream too large for the buffer, both give nothing.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != entry.decoded_size) return std::nullopt;
  return out;
}

std::string_view content_type_for(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".webp", "image/webp"},
  }};
  auto slash = key.rfind('/');
  auto dot = key.rfind('.');
  // A dot before the last slash belongs to a directory, so "/v1.2/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  auto ext = key.substr(dot);
  // Matching is exact and case-sensitive, so ".JS" or ".gz" fall through to the generic type.
  for (const auto& [suffix, type] : types) {
    if (ext == suffix) return type;
  }
  return "application/octet-stream";
}

}  // namespace morv
