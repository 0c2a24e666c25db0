#include "art/tests/fixture.hpp"

#include <sys/stat.h>
#include <fcntl.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace morv::art::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morv-art-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void set_mtime(const std::filesystem::path& path, WallTime when) {
  const auto ns = when.time_since_epoch().count();
  const timespec times[2] = {{ns / 1'000'000'000, ns % 1'000'000'000}, {ns / 1'000'000'000, ns % 1'000'000'000}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat failed");
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

std::string image_bytes(std::size_t size, unsigned seed) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  unsigned h = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    h = h * 1103515245u + 12345u;
    bytes += static_cast<char>(h >> 24);
  }
  bytes.resize(size);
  return bytes;
}

std::filesystem::path stand_in_dir() { return MORV_STAND_IN_DIR; }

void prepare_process() {
  std::signal(SIGPIPE, SIG_IGN);
  const char* path = std::getenv("PATH");
  const std::string joined = stand_in_dir().string() + ":" + (path ? path : "/usr/bin:/bin");
  ::setenv("PATH", joined.c_str(), 1);
  ::setenv("OPENAI_API_KEY", "sk-test-openai", 1);
  ::setenv("CODEX_API_KEY", "sk-test-codex", 1);
}

}  // namespace morv::art::testing
