#pragma once
// minisign signatures: the public key, the signature file, and the check of a
// package against both. Only prehashed ("ED") signatures are accepted, so a
// package is hashed as it streams in and never has to sit in memory whole.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <sodium.h>

namespace morv::updater {

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// Either the value or the Japanese text of why it could not be read.
template <class T>
using Parsed = std::variant<T, std::string>;

// `base64_file`: Base64 of a minisign public-key file (comment line and key line).
Parsed<PublicKey> parse_public_key(std::string_view base64_file);

// `base64_file`: Base64 of a ".minisig" file.
Parsed<Signature> parse_signature(std::string_view base64_file);

// The BLAKE2b-512 digest the "ED" form signs, fed in pieces.
class Prehash {
 public:
  Prehash();
  void update(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, 64> finish();

 private:
  crypto_generichash_state state_{};
};

// Empty when `signature` was made by `key` and its trusted comment is the one
// signed with it; else why not. Needs no package, so it can run before a download.
std::string verify_trusted_comment(const PublicKey& key, const Signature& signature);

// Empty when `signature` by `key` covers the package with this digest and its
// trusted comment; else why not.
std::string verify(const PublicKey& key, const Signature& signature,
                   const std::array<std::uint8_t, 64>& package_digest);

// Hex of the key id as minisign prints it (most significant byte first).
std::string key_id_text(const std::array<std::uint8_t, 8>& key_id);

}  // namespace morv::updater
