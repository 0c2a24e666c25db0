#pragma once
// Replacing the executable: the new file is written beside it, made durable and
// renamed over it, so the program on disk is always whole, old or new.
#include "updater/minisign.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace morv::updater {

// A file being written next to `target`, private to the user and not
// executable until it is committed; removed when it is not.
class StagedFile {
 public:
  static Result<std::unique_ptr<StagedFile>, std::string> beside(const std::filesystem::path& target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Fails with why the bytes could not be written.
  Result<void, std::string> write(std::span<const std::uint8_t> bytes);
  // Flushes, takes the target's permissions and renames over it, or says why not.
  Result<void, std::string> commit();

 private:
  StagedFile(std::filesystem::path target, std::filesystem::path path, int fd)
      : target_(std::move(target)), path_(std::move(path)), fd_(fd) {}

  std::filesystem::path target_;
  std::filesystem::path path_;
  int fd_;
  bool committed_ = false;
};

// Deletes the files that StagedFile::beside(`target`) made and an interrupted
// process never removed; nothing else.
void remove_staged_leftovers(const std::filesystem::path& target);

// The file this process was started from, as it was at start.
std::filesystem::path running_executable();

}  // namespace morv::updater
