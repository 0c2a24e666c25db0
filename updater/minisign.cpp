/*
 * Parses minisign public-key and signature files, each given as Base64 of the whole file, and
 * checks a prehashed package signature against a key. Both parsers decode the outer Base64 and
 * split the text into lines. They then decode the Base64 payload lines and copy fixed byte ranges
 * into the structs. Prehash builds the 64-byte BLAKE2b digest that the "ED" form signs.
 * verify_trusted_comment can run before any download, and verify repeats it before checking the
 * package digest.
 */
#include "updater/minisign.hpp"

#include "text/fill.hpp"
#include "updater/texts.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace morv::updater {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// Whitespace inside the text is skipped. A buffer as long as the text always suffices, because
// decoding only shrinks it, and `length` trims it to the bytes actually written.
std::optional<std::vector<std::uint8_t>> base64_bytes(std::string_view text) {
  // libsodium takes no null buffer, which an empty vector may have.
  if (text.empty()) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> out(text.size());
  std::size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Splits on '\n' and drops one trailing '\r', so "a\r\nb\n" gives {"a", "b"}. A final newline adds
// no empty line, but empty lines in the middle are kept.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> decoded_text(std::string_view base64_file) {
  auto bytes = base64_bytes(base64_file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Copies exactly N bytes starting at `at`; callers check the vector's size first.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from, std::size_t at) {
  std::memcpy(to.data(), from.data() + at, N);
}

}  // namespace

// The Base64 is decoded twice: once for the whole file, then again for its second line.
Result<PublicKey, std::string> parse_public_key(std::string_view base64_file) {
  auto text = decoded_text(base64_file);
  if (!text) return std::string(updater_texts::kKeyNotBase64);
  auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrusted)) return std::string(updater_texts::kKeyShape);
  auto bytes = base64_bytes(lines[1]);
  // 42 bytes are the 2-byte "Ed" tag, an 8-byte key id at offset 2 and a 32-byte key at offset 10.
  if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
    return std::string(updater_texts::kKeyLine);
  }
  PublicKey key;
  copy_into(key.key_id, *bytes, 2);
  copy_into(key.key, *bytes, 10);
  return key;
}

Result<Signature, std::string> parse_signature(std::string_view base64_file) {
  auto text = decoded_text(base64_file);
  if (!text) return std::string(updater_texts::kSignatureNotBase64);
  auto lines = lines_of(*text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return std::string(updater_texts::kSignatureShape);
  }
  auto bytes = base64_bytes(lines[1]);
  // 74 bytes are a 2-byte tag, the 8-byte key id at offset 2 and the 64-byte signature at offset
  // 10.
  if (!bytes || bytes->size() != 74 || (*bytes)[0] != 'E') return std::string(updater_texts::kSignatureLine);
  // "Ed" signs the whole file instead of its digest; packages must be prehashed.
  if ((*bytes)[1] != 'D') return std::string(updater_texts::kLegacySignature);
  auto global = base64_bytes(lines[3]);
  if (!global || global->size() != 64) return std::string(updater_texts::kCommentSignatureLine);

  Signature signature;
  copy_into(signature.key_id, *bytes, 2);
  copy_into(signature.signature, *bytes, 10);
  // Keeps everything after "trusted comment: " on that line, spaces included.
  signature.trusted_comment = lines[2].substr(kTrusted.size());
  copy_into(signature.global_signature, *global, 0);
  return signature;
}

// Unkeyed BLAKE2b with a 64-byte output. Call update any number of times, then finish once.
Prehash::Prehash() { crypto_generichash_init(&state_, nullptr, 0, 64); }

void Prehash::update(std::span<const std::uint8_t> bytes) {
  crypto_generichash_update(&state_, bytes.data(), bytes.size());
}

std::array<std::uint8_t, 64> Prehash::finish() {
  std::array<std::uint8_t, 64> digest{};
  crypto_generichash_final(&state_, digest.data(), digest.size());
  return digest;
}

Result<void, std::string> verify_trusted_comment(const PublicKey& key, const Signature& signature) {
  // The sodium calls below need the library initialised.
  if (sodium_init() < 0) return std::string(updater_texts::kNoSodium);
  // The key ids are compared before any cryptography, so a file from another key is reported with
  // both ids in hex.
  if (signature.key_id != key.key_id) {
    return text::fill(updater_texts::kOtherKey,
                      {{"signed", key_id_text(signature.key_id)}, {"expected", key_id_text(key.key_id)}});
  }
  // The trusted comment is signed together with the signature itself.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return std::string(updater_texts::kCommentMismatch);
  }
  return {};
}

// The comment is checked first. The package signature covers only the 64-byte digest, never the
// package bytes themselves.
Result<void, std::string> verify(const PublicKey& key, const Signature& signature,
                                 const std::array<std::uint8_t, 64>& package_digest) {
  if (auto comment = verify_trusted_comment(key, signature); !comment) return comment;
  if (crypto_sign_verify_detached(signature.signature.data(), package_digest.data(), package_digest.size(),
                                  key.key.data()) != 0) {
    return std::string(updater_texts::kSignatureMismatch);
  }
  return {};
}

// The bytes are read from last to first, so the id {1,2,3,4,5,6,7,8} prints as "0807060504030201".
std::string key_id_text(const std::array<std::uint8_t, 8>& key_id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (auto it = key_id.rbegin(); it != key_id.rend(); ++it) {
    text += kHex[*it >> 4];
    text += kHex[*it & 0xF];
  }
  return text;
}

}  // namespace morv::updater
