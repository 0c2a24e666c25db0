/*
 * Replaces the running executable through StagedFile. beside creates a hidden temporary file in
 * the target's folder, and write fills it. check_runs_here compares its ELF header with that of
 * /proc/self/exe. check_starts makes the file executable, reopens it read-only and runs its
 * self-check. commit keeps the old target as previous_executable, copies its mode, flushes and
 * renames over it, then flushes the folder. Writing has to end before check_starts, because that
 * call swaps fd_ for a read-only handle. The destructor removes the file unless commit renamed it.
 * remove_staged_leftovers deletes files with the same name pattern that an interrupted run left
 * behind.
 */
#include "updater/install.hpp"

#include "text/fill.hpp"
#include "updater/self_check.hpp"
#include "updater/texts.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace morv::updater {

namespace {

// `sentence` with {path} and {why}, the current errno's description, filled.
std::string error_text(const char* sentence, const std::filesystem::path& path) {
  // errno is read here, so this must be called directly after the call that failed.
  return text::fill(sentence, {{"path", path.string()}, {"why", std::strerror(errno)}});
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  // A bare file name such as "morv" gives ".".
  return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// mkostemp's name: the prefix and six letters or digits.
std::string staged_prefix(const std::filesystem::path& target) {
  // For target "/opt/morv" this is ".morv.update-", so mkostemp might create
  // ".morv.update-a1B2c3".
  return "." + target.filename().string() + ".update-";
}

bool is_staged_name(const std::string& name, const std::string& prefix) {
  // Exactly six characters must follow the prefix, and all of them must be letters or digits.
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The ELF identification and the fields after it that say what runs where.
constexpr std::size_t kHeaderBytes = 20;
// Byte offsets in the ELF header: class and byte order in the identification, then e_type at 16
// and e_machine at 18. kHeaderBytes reaches the end of e_machine.
constexpr std::size_t kClass = 4, kByteOrder = 5, kType = 16, kMachine = 18;
constexpr unsigned char kExecutable = 2, kSharedObject = 3;  // ET_EXEC, ET_DYN (position-independent programs)

// Reads a 16-bit field in the byte order the header declares.
std::uint16_t half_word(std::string_view head, std::size_t at, bool big_endian) {
  const auto a = static_cast<unsigned char>(head[at]), b = static_cast<unsigned char>(head[at + 1]);
  return static_cast<std::uint16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
}

// pread reads from offset 0 without moving the file position. A file shorter than 20 bytes gives a
// shorter string, which same_program_kind rejects.
std::string read_head(int fd) {
  std::string head(kHeaderBytes, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.resize(got);
  return head;
}

}  // namespace

Result<void, std::string> same_program_kind(std::string_view head, std::string_view own) {
  // The size check comes first, so every fixed offset read below is in range.
  auto is_elf = [](std::string_view bytes) { return bytes.size() >= kHeaderBytes && bytes.starts_with("\x7f" "ELF"); };
  if (!is_elf(own)) return std::string(updater_texts::kOwnUnknown);
  if (!is_elf(head)) return std::string(updater_texts::kNotHere);
  if (head[kClass] != own[kClass]) return std::string(updater_texts::kOtherClass);
  if (head[kByteOrder] != own[kByteOrder]) return std::string(updater_texts::kOtherByteOrder);
  // In ELF a data encoding of 2 means big-endian.
  const bool big_endian = own[kByteOrder] == 2;
  if (half_word(head, kMachine, big_endian) != half_word(own, kMachine, big_endian)) {
    return text::fill(updater_texts::kOtherMachine, {{"machine", half_word(head, kMachine, big_endian)}});
  }
  const auto type = half_word(head, kType, big_endian);
  if (type != kExecutable && type != kSharedObject) return std::string(updater_texts::kNotExecutable);
  return {};
}

Result<std::unique_ptr<StagedFile>, std::string> StagedFile::beside(const std::filesystem::path& target) {
  auto dir = folder_of(target);
  std::string pattern = (dir / (staged_prefix(target) + "XXXXXX")).string();
  // mkostemp writes the real name into pattern in place and creates the file with mode 0600,
  // opened for reading and writing.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return error_text(updater_texts::kNoStagedFile, dir);
  return std::unique_ptr<StagedFile>(new StagedFile(target, pattern, fd));
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) close(fd_);
  // Before commit has renamed the file, it is unlinked; afterwards, path_ names nothing.
  if (!committed_) unlink(path_.c_str());
}

Result<void, std::string> StagedFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // Partial writes are continued, EINTR is retried, and a write of 0 bytes is treated as a
    // failure.
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return error_text(updater_texts::kNotWritten, path_);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void, std::string> StagedFile::check_runs_here() const {
  const int own = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (own < 0) return error_text(updater_texts::kOwnUnreadable, "/proc/self/exe");
  const std::string own_head = read_head(own);
  close(own);
  // Works on fd_ while it is still open for writing, because mkostemp opened it read-write.
  return same_program_kind(read_head(fd_), own_head);
}

Result<void, std::string> StagedFile::check_starts(std::chrono::milliseconds time_limit) {
  // A file open for writing cannot be run: the writing handle gives way to a
  // reading one, through which the commit still sets and flushes the file.
  if (fchmod(fd_, 0700) != 0) return error_text(updater_texts::kNoMode, path_);
  const int reading = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (reading < 0) return error_text(updater_texts::kUnreadable, path_);
  // On Linux, running a file that some process holds open for writing fails as busy.
  close(fd_);
  fd_ = reading;
  if (auto answered = answers_self_check(path_, time_limit); !answered) {
    return text::fill(updater_texts::kDoesNotStart, {{"why", answered.error()}});
  }
  return {};
}

Result<void, std::string> StagedFile::commit() {
  // The program that runs now stays until the new one has started, so that a
  // restart that cannot run the new one can go back to it.
  const auto previous = previous_executable(target_);
  // The link keeps the old file under the previous name. EEXIST leaves an already kept previous
  // alone, and ENOENT means there is no target to keep.
  if (link(target_.c_str(), previous.c_str()) != 0 && errno != EEXIST && errno != ENOENT) {
    return error_text(updater_texts::kPreviousNotKept, previous);
  }
  struct stat current {};
  // Only the permission bits are copied; 0755 is used when the target does not exist.
  mode_t mode = stat(target_.c_str(), &current) == 0 ? (current.st_mode & 07777) : 0755;
  if (fchmod(fd_, mode) != 0) return error_text(updater_texts::kNoMode, path_);
  // Flushed before the rename, so the target's name never points at data only partly on disk.
  if (fsync(fd_) != 0) return error_text(updater_texts::kNotFlushed, path_);
  close(fd_);
  fd_ = -1;
  // If the rename fails, committed_ stays false and the destructor unlinks the staged file.
  if (rename(path_.c_str(), target_.c_str()) != 0) return error_text(updater_texts::kNotReplaced, target_);
  committed_ = true;
  // The rename itself must survive a power cut too.
  auto dir = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    // The result is ignored, because the replacement has already happened.
    fsync(dir_fd);
    close(dir_fd);
  }
  return {};
}

void remove_staged_leftovers(const std::filesystem::path& target) {
  const auto prefix = staged_prefix(target);
  std::error_code error;
  // Any error while listing ends the scan quietly.
  for (auto it = std::filesystem::directory_iterator(folder_of(target), error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (!is_staged_name(it->path().filename().string(), prefix)) continue;
    // A link of that name is removed itself, never followed; folders stay.
    std::error_code ignored;
    // symlink_status looks at the entry itself and does not follow a link.
    auto type = it->symlink_status(ignored).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink) {
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

std::filesystem::path previous_executable(const std::filesystem::path& target) {
  // For example, ".morv.previous" beside "/opt/morv".
  return folder_of(target) / ("." + target.filename().string() + ".previous");
}

std::filesystem::path restored_marker(const std::filesystem::path& target) {
  return folder_of(target) / ("." + target.filename().string() + ".restored");
}

std::filesystem::path running_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // Gives an empty path when the link cannot be read.
  return error ? std::filesystem::path() : path;
}

}  // namespace morv::updater
