#pragma once
// Key pairs made at test time by the minisign tool; no secret key is ever
// kept beyond the test's temporary directory.
#include "testing/files.hpp"

#include <filesystem>
#include <string>

namespace morv::updater::testing {

bool have_minisign();

class KeyPair {
 public:
  // A fresh unencrypted pair in `dir` under `name`.
  KeyPair(const std::filesystem::path& dir, const std::string& name);

  // Base64 of the public-key file, as the compiled-in setting holds it.
  std::string public_key() const;
  // Base64 of the .minisig file of `bytes`; `legacy` signs the whole file ("Ed").
  // The default comment is the one a release of 0.2.0 for linux x86_64 carries.
  std::string sign(const std::string& bytes, const std::string& trusted_comment = "morvelta 0.2.0 linux-x86_64",
                   bool legacy = false) const;

 private:
  std::filesystem::path dir_;
  std::string name_;
};

std::string base64(const std::string& bytes);
using ::morv::testing::read_file;
using ::morv::testing::write_file;

}  // namespace morv::updater::testing
