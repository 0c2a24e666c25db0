#pragma once
// The whole update against a local server on 127.0.0.1: a program in a folder
// of its own, a release key made at test time, and packages to offer.
#include "updater/updater.hpp"

#include "updater/tests/signing.hpp"
#include "testing/test_server.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace morv::updater::testing {

inline constexpr const char* kOldProgram = "#!/bin/sh\necho old\n";
inline const std::string kEndpoint = "/api/app/update/linux/x86_64/0.1.2";
inline const std::string kPackagePath = "/packages/morvelta-0.2.0";

// The ELF header of this test program: what a package for this machine starts with.
inline std::string own_elf_header() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::string header(64, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<std::size_t>(in.gcount()));
  return header;
}

// A package that reads as a program of this machine, `size` bytes long, but
// is none.
inline std::string package_bytes(std::size_t size) {
  std::string bytes = own_elf_header();
  for (std::size_t i = bytes.size(); i < size; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
  bytes.resize(size);
  return bytes;
}

// `bytes` with the byte at `at` set to `value`.
inline std::string with_byte(std::string bytes, std::size_t at, unsigned char value) {
  bytes[at] = static_cast<char>(value);
  return bytes;
}

// A release that starts and answers its self-check, at least `size` bytes
// long: bytes after a program's end change nothing of how it runs.
inline std::string sound_program(std::size_t size = 0) {
  std::string bytes = read_file(MORV_UPDATE_PAYLOAD);
  if (bytes.size() < size) bytes.resize(size, '\0');
  return bytes;
}

// The names in `folder`, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class UpdaterFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The set-up installs minisign; without it these tests would prove nothing.
    ASSERT_TRUE(have_minisign()) << "minisign is not installed (scripts/setup.sh installs it)";
    keys.emplace(keys_dir.path(), "release");
    program = app_dir.path() / "morvelta";
    write_file(program, kOldProgram);
    chmod(program.c_str(), 0755);
  }

  Settings settings() {
    return Settings{.endpoint = server.url("/api/app/update/{{target}}/{{arch}}/{{current_version}}"),
                    .pubkey = keys->public_key(),
                    .current_version = "0.1.2",
                    .target = "linux",
                    .arch = "x86_64",
                    .executable = program,
                    .max_package_bytes = 512ull << 20,
                    .restart = {}};
  }

  // Serves a release of `package` signed as `signature`, offered as `version`.
  void offer(const std::string& package, const std::string& signature, Answer package_answer = {},
             const std::string& version = "0.2.0") {
    Json manifest{{"version", version},
                  {"notes", "吹き出しが速くなった"},
                  {"date", "2026-12-01T09:00:00Z"},
                  {"url", server.url(kPackagePath)},
                  {"signature", signature}};
    server.answer(kEndpoint, Answer{200, manifest.dump(), true});
    if (package_answer.body.empty() && package_answer.status == 200) package_answer.body = package;
    server.answer(kPackagePath, package_answer);
  }

  bool package_requested() {
    auto paths = server.requested_paths();
    return std::find(paths.begin(), paths.end(), kPackagePath) != paths.end();
  }

  std::int64_t checked_rid(Updater& updater) {
    auto handle = updater.check(20000);
    EXPECT_TRUE(handle.ok()) << handle.error();
    return handle.ok() && handle.value().is_object() ? handle.value()["rid"].get<std::int64_t>() : -1;
  }

  // Only the program itself is in its folder: nothing half-written is left.
  void expect_untouched() {
    EXPECT_EQ(read_file(program), kOldProgram);
    EXPECT_EQ(names_in(app_dir.path()), std::vector<std::string>{"morvelta"});
  }

  morv::testing::TempDir keys_dir;
  morv::testing::TempDir app_dir;
  std::optional<KeyPair> keys;
  std::filesystem::path program;
  TestServer server;
};

}  // namespace morv::updater::testing
