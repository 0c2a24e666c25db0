// The asset table: exact lookup, decoding and content types.
#include "host/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

namespace morv {
namespace {

// Compresses `text` at quality 11 with a log2 window of 22, into a buffer sized from the encoder's
// upper bound, then shrinks the buffer to the bytes actually written.
std::vector<unsigned char> brotli(const std::string& text) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  BrotliEncoderCompress(11, 22, BROTLI_MODE_TEXT, text.size(), reinterpret_cast<const uint8_t*>(text.data()), &size,
                        out.data());
  out.resize(size);
  return out;
}

TEST(Assets, FindsKeysExactlyAndDecodesEachRequest) {
  const std::string page = "<!doctype html><title>morvelta</title>";
  const std::string script = "export const x = 1;";
  auto packed_page = brotli(page);
  auto packed_script = brotli(script);
  // Each entry gives its key, the compressed bytes, their length and the decoded size.
  const AssetEntry entries[] = {
      {"/assets/a.js", packed_script.data(), packed_script.size(), script.size()},
      {"/index.html", packed_page.data(), packed_page.size(), page.size()},
  };
  AssetTable table(entries);

  ASSERT_NE(find_asset(table, "/index.html"), nullptr);
  EXPECT_EQ(decode_asset(*find_asset(table, "/index.html")), page);
  EXPECT_EQ(decode_asset(*find_asset(table, "/assets/a.js")), script);
  // Lookup is exact, so each of these misses: a shorter extension, a different case, no leading
  // slash, a trailing slash, the root, an unknown file and an empty key.
  for (auto key : {"/index.htm", "/INDEX.html", "index.html", "/index.html/", "/", "/assets/b.js", ""}) {
    EXPECT_EQ(find_asset(table, key), nullptr) << key;
  }
}

TEST(Assets, CorruptStreamDecodesToNothing) {
  const unsigned char junk[] = {1, 2, 3, 4, 5};
  // Bytes that are not a valid brotli stream, given a claimed decoded size of ten, decode to
  // nothing.
  EXPECT_EQ(decode_asset(AssetEntry{"/x", junk, sizeof junk, 10}), std::nullopt);
}

TEST(Assets, ContentTypes) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-DSLCs546.js", "text/javascript; charset=utf-8"},
      {"/assets/index-B8Ee3jg9.css", "text/css; charset=utf-8"},
      {"/assets/geist-latin-wght-normal-BgDaEnEv.woff2", "font/woff2"},
      {"/icon.svg", "image/svg+xml"},
      {"/a.png", "image/png"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.v2/file", "application/octet-stream"},
  };
  // The type comes from the extension of the last path segment. A dot in a directory name, as in
  // "/dir.v2/file", does not count, and a file with no extension gets octet-stream.
  for (auto [key, type] : cases) EXPECT_EQ(content_type_for(key), type) << key;
}

}  // namespace
}  // namespace morv
