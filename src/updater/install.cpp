/*
 * Writes a replacement file beside its target and swaps it in. beside creates a uniquely named
 * hidden file in the target's directory, and write appends bytes to it. commit gives it the
 * target's permission bits, flushes it to disk, renames it over the target and flushes the
 * directory. Destroying a StagedFile that was not committed deletes the staged file.
 */
#include "src/updater/install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morv::updater {

namespace {

std::string error_text(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

Parsed<std::unique_ptr<StagedFile>> StagedFile::beside(const std::filesystem::path& target) {
  auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  std::string pattern = (dir / ("." + target.filename().string() + ".update-XXXXXX")).string();
  // mkostemp replaces the trailing XXXXXX in place, so `pattern` then holds the created path;
  // keeping the file in the target's directory keeps the later rename on one filesystem.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return error_text("更新を書き込むファイルを作れない:", dir);
  return std::unique_ptr<StagedFile>(new StagedFile(target, pattern, fd));
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) close(fd_);
  // committed_ is set only after a successful rename, so an earlier failure, or no commit at all,
  // removes the staged file.
  if (!committed_) unlink(path_.c_str());
}

std::string StagedFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A zero-byte write counts as a failure, so the loop cannot spin forever.
    if (written <= 0) return error_text("更新を書き込めない:", path_);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::string StagedFile::commit() {
  struct stat current {};
  // A missing target gives 0755; otherwise the target's permission bits carry over, for example
  // 0700.
  mode_t mode = stat(target_.c_str(), &current) == 0 ? (current.st_mode & 07777) : 0755;
  if (fchmod(fd_, mode) != 0) return error_text("更新の権限を設定できない:", path_);
  // The data reaches disk before the rename, so after a crash the target never names a partly
  // written file.
  if (fsync(fd_) != 0) return error_text("更新をディスクに書き切れない:", path_);
  close(fd_);
  // The descriptor is marked closed so the destructor does not close it a second time.
  fd_ = -1;
  if (rename(path_.c_str(), target_.c_str()) != 0) return error_text("更新を置き換えられない:", target_);
  committed_ = true;
  // The rename itself must survive a power cut too.
  auto dir = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure to open or flush the directory is not reported, because the rename has already
  // happened.
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return {};
}

std::filesystem::path running_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // This works on Linux only; the result is an empty path when the link cannot be read.
  return error ? std::filesystem::path() : path;
}

}  // namespace morv::updater
