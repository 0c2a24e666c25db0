#include "updater/tests/signing.hpp"

#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace morv::updater::testing {

namespace {

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

bool have_minisign() { return std::system("minisign -v >/dev/null 2>&1") == 0; }

KeyPair::KeyPair(const std::filesystem::path& dir, const std::string& name) : dir_(dir), name_(name) {
  run("minisign -G -W -f -p " + quoted(dir_ / (name_ + ".pub")) + " -s " + quoted(dir_ / (name_ + ".key")));
}

std::string KeyPair::public_key() const { return base64(read_file(dir_ / (name_ + ".pub"))); }

std::string KeyPair::sign(const std::string& bytes, const std::string& trusted_comment, bool legacy) const {
  auto file = dir_ / (name_ + "-signed.bin");
  write_file(file, bytes);
  run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + quoted(dir_ / (name_ + ".key")) + " -m " +
      quoted(file) + " -t '" + trusted_comment + "'");
  auto signature = read_file(file.string() + ".minisig");
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + ".minisig");
  return base64(signature);
}

std::string base64(const std::string& bytes) {
  std::vector<char> out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  return std::string(out.data());
}

}  // namespace morv::updater::testing
