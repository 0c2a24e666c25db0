#pragma once
// Helpers shared by the art tests: temporary folders, files with chosen
// modification times, environment changes undone at scope end, the stand-in.
#include "art/scan.hpp"
#include "testing/files.hpp"
#include "testing/temp_dir.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morv::art::testing {

using ::morv::testing::read_file;
using ::morv::testing::ScopedEnv;
using ::morv::testing::TempDir;
using ::morv::testing::write_file;

void set_mtime(const std::filesystem::path& path, WallTime when);

// `size` bytes that look like a PNG and differ with `seed`.
std::string image_bytes(std::size_t size, unsigned seed);

// A short one-line form of a case's text for test names: UTF-8 text as it
// stands; other bytes, control characters, ";" and a last backslash as \xNN;
// the middle left out beyond `limit` characters.
std::string case_label(std::string_view text, std::size_t limit = 48);

// The folder that holds the stand-in `codex`.
std::filesystem::path stand_in_dir();

// Sets the test process up: SIGPIPE ignored as the host does, the stand-in
// first on PATH, and both API keys set so that the stand-in can tell they
// were removed.
void prepare_process();

}  // namespace morv::art::testing
