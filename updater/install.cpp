#include "updater/install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace morv::updater {

namespace {

std::string error_text(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// mkostemp's name: the prefix and six letters or digits.
std::string staged_prefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".update-";
}

bool is_staged_name(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<StagedFile>, std::string> StagedFile::beside(const std::filesystem::path& target) {
  auto dir = folder_of(target);
  std::string pattern = (dir / (staged_prefix(target) + "XXXXXX")).string();
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return error_text("更新を書き込むファイルを作れない:", dir);
  return std::unique_ptr<StagedFile>(new StagedFile(target, pattern, fd));
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_) unlink(path_.c_str());
}

Result<void, std::string> StagedFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return error_text("更新を書き込めない:", path_);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void, std::string> StagedFile::commit() {
  struct stat current {};
  mode_t mode = stat(target_.c_str(), &current) == 0 ? (current.st_mode & 07777) : 0755;
  if (fchmod(fd_, mode) != 0) return error_text("更新の権限を設定できない:", path_);
  if (fsync(fd_) != 0) return error_text("更新をディスクに書き切れない:", path_);
  close(fd_);
  fd_ = -1;
  if (rename(path_.c_str(), target_.c_str()) != 0) return error_text("更新を置き換えられない:", target_);
  committed_ = true;
  // The rename itself must survive a power cut too.
  auto dir = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return {};
}

void remove_staged_leftovers(const std::filesystem::path& target) {
  const auto prefix = staged_prefix(target);
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(folder_of(target), error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (!is_staged_name(it->path().filename().string(), prefix)) continue;
    // A link of that name is removed itself, never followed; folders stay.
    std::error_code ignored;
    auto type = it->symlink_status(ignored).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink) {
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

std::filesystem::path running_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace morv::updater
