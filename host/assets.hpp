#pragma once
// The web interface compiled into the executable: a constant table of
// Brotli-compressed files, decoded each time one is served.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morv {

struct AssetEntry {
  std::string_view key;  // the path the page requests, e.g. "/index.html"
  const unsigned char* compressed;
  std::size_t compressed_size;
  std::size_t decoded_size;
};

// A table sorted by key; the generated one comes from the web build.
using AssetTable = std::span<const AssetEntry>;

AssetTable embedded_assets();

const AssetEntry* find_asset(AssetTable table, std::string_view key);

// The decoded bytes, or nothing when the stream is corrupt.
std::optional<std::string> decode_asset(const AssetEntry& entry);

// Content type by the key's extension; modules are served as text/javascript.
std::string_view content_type_for(std::string_view key);

}  // namespace morv
