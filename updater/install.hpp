#pragma once
// Replacing the executable: the new file is written beside it, made durable and
// renamed over it, so the program on disk is always whole, old or new.
#include "updater/minisign.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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
  // Passes when what was written is a program of the running program's kind.
  Result<void, std::string> check_runs_here() const;
  // Passes when the program written answers its self-check within
  // `time_limit`. Nothing can be written after it.
  Result<void, std::string> check_starts(std::chrono::milliseconds time_limit);
  // Keeps the target as previous_executable(target) unless one is kept
  // already, flushes, takes the target's permissions and renames over it, or
  // says why not.
  Result<void, std::string> commit();

 private:
  StagedFile(std::filesystem::path target, std::filesystem::path path, int fd)
      : target_(std::move(target)), path_(std::move(path)), fd_(fd) {}

  std::filesystem::path target_;
  std::filesystem::path path_;
  int fd_;
  bool committed_ = false;
};

// Passes when the ELF header `head` (the start of a file) describes a program
// that runs where `own`, the running program's header, does: the same class,
// byte order and machine, and a program rather than an object file.
Result<void, std::string> same_program_kind(std::string_view head, std::string_view own);

// Deletes the files that StagedFile::beside(`target`) made and an interrupted
// process never removed; nothing else.
void remove_staged_leftovers(const std::filesystem::path& target);

// Where an install keeps the executable it replaced until the new one has
// started: beside it, hidden.
std::filesystem::path previous_executable(const std::filesystem::path& target);

// Where a restart that had to put the previous program back leaves word of
// it for that program: beside the executable, hidden.
std::filesystem::path restored_marker(const std::filesystem::path& target);

// The file this process was started from, as it was at start.
std::filesystem::path running_executable();

}  // namespace morv::updater
