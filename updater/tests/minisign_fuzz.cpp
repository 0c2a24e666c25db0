// Fuzz: the minisign parser reads any signature or key file without going
// astray, and nothing it reads from an altered file passes the check unless it
// is exactly the signature, comment and key that were signed.
#include "updater/minisign.hpp"
#include "testing/fuzz.hpp"

#include <cstring>

namespace {

using namespace morv::updater;

// The encoded length includes the terminating NUL, so trimming to strlen drops it.
std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

template <class T>
std::string_view bytes_of(const T& array) {
  return {reinterpret_cast<const char*>(array.data()), array.size()};
}

// A key, a signature and a digest that match one another, plus their file forms for seeding the
// fuzzer.
struct Signed {
  PublicKey key;
  Signature signature;
  std::array<std::uint8_t, 64> digest{};
  std::string key_file;
  std::string signature_file;
};

// A key pair and a prehashed signature made here, in minisign's file forms.
Signed make_signed() {
  Signed made;
  std::array<std::uint8_t, 64> secret{};
  crypto_sign_keypair(made.key.key.data(), secret.data());
  // The key id is chosen freely; it only has to match between the key and the signature.
  made.key.key_id = {1, 2, 3, 4, 5, 6, 7, 8};
  Prehash hash;
  const std::string package = "the package";
  hash.update({reinterpret_cast<const std::uint8_t*>(package.data()), package.size()});
  made.digest = hash.finish();
  crypto_sign_detached(made.signature.signature.data(), nullptr, made.digest.data(), made.digest.size(),
                       secret.data());
  made.signature.key_id = made.key.key_id;
  made.signature.trusted_comment = "timestamp:1 file:morvelta";
  // Signature bytes followed by the comment: the same order in which verify_trusted_comment
  // rebuilds them.
  std::string global(bytes_of(made.signature.signature));
  global += made.signature.trusted_comment;
  crypto_sign_detached(made.signature.global_signature.data(), nullptr,
                       reinterpret_cast<const unsigned char*>(global.data()), global.size(), secret.data());

  // "Ed" plus the id and key make the 42 bytes parse_public_key expects. "ED" plus the id and
  // signature make the 74 bytes it expects of a prehashed signature.
  made.key_file = "untrusted comment: minisign public key 0807060504030201\n" +
                  base64("Ed" + std::string(bytes_of(made.key.key_id)) + std::string(bytes_of(made.key.key))) + "\n";
  made.signature_file = "untrusted comment: signature from minisign secret key\n" +
                        base64("ED" + std::string(bytes_of(made.signature.key_id)) +
                               std::string(bytes_of(made.signature.signature))) +
                        "\ntrusted comment: " + made.signature.trusted_comment + "\n" +
                        base64(bytes_of(made.signature.global_signature)) + "\n";
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return 1;
  const Signed made = make_signed();
  // The untouched set must pass; otherwise no mutated file could ever pass, and the properties
  // below would hold without testing anything.
  if (!verify(made.key, made.signature, made.digest)) return 1;
  const std::vector<std::string> corpus{made.signature_file, made.key_file};
  return morv::testing::fuzz_main(argc, argv, corpus, 20000, [&](const std::string& file) {
    // Each fuzz input is taken as the decoded file and re-encoded, because the parsers take Base64
    // of the whole file.
    const std::string text = base64(file);
    const auto signature = parse_signature(text);
    // Any mutated signature file that still verifies must carry the original comment and signature
    // bytes. Since verify compares key ids, the id must match too.
    if (signature && verify(made.key, signature.value(), made.digest)) {
      const Signature& read = signature.value();
      if (read.trusted_comment != made.signature.trusted_comment || read.signature != made.signature.signature) {
        return false;
      }
    }
    const auto key = parse_public_key(text);
    // Any mutated key file that verifies the original signature must yield the original key bytes.
    if (key && verify(key.value(), made.signature, made.digest)) {
      if (key.value().key != made.key.key) return false;
    }
    return true;
  });
}
