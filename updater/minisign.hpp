#pragma once
// minisign signatures: the public key, the signature file, and the check of a
// package against both. Only prehashed ("ED") signatures are accepted, so a
// package is hashed as it streams in and never has to sit in memory whole.
#include "base/result.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// The updater's parts fail with the Japanese text of why.

// `base64_file`: Base64 of a minisign public-key file (comment line and key line).
Result<PublicKey, std::string> parse_public_key(std::string_view base64_file);

// `base64_file`: Base64 of a ".minisig" file.
Result<Signature, std::string> parse_signature(std::string_view base64_file);

// The BLAKE2b-512 digest the "ED" form signs, fed in pieces.
class Prehash {
 public:
  Prehash();
  void update(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, 64> finish();

 private:
  crypto_generichash_state state_{};
};

// Passes when `signature` was made by `key` and its trusted comment is the one
// signed with it; else why not. Needs no package, so it can run before a download.
Result<void, std::string> verify_trusted_comment(const PublicKey& key, const Signature& signature);

// Passes when `signature` by `key` covers the package with this digest and its
// trusted comment; else why not.
Result<void, std::string> verify(const PublicKey& key, const Signature& signature,
                                 const std::array<std::uint8_t, 64>& package_digest);

// Hex of the key id as minisign prints it (most significant byte first).
std::string key_id_text(const std::array<std::uint8_t, 8>& key_id);

}  // namespace morv::updater
