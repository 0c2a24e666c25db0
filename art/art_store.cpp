#include "art/art_store.hpp"

#include "art/codec.hpp"
#include "art/files.hpp"
#include "art/texts.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::art {
namespace {

bool is_ascii_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string json_string(std::string_view text) {
  // nlohmann escapes as JSON requires; invalid UTF-8 would throw, so it is replaced first.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string json_number(double value) {
  char buf[64];
  // Shortest form that reads back as the same double; never depends on the locale.
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool is_sha256_text(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!is_ascii_hex(c)) return false;
  }
  return true;
}

std::optional<std::filesystem::path> art_file(const std::filesystem::path& art_dir, std::string_view text) {
  if (!is_sha256_text(text)) return std::nullopt;
  return art_dir / (std::string(text) + ".png");
}

std::optional<std::string> read_art(const std::filesystem::path& art_dir, std::string_view sha256) {
  const auto path = art_file(art_dir, sha256);
  if (!path) return std::nullopt;
  // A link under an image's name could show the page any file of the author's.
  return read_whole(*path, Links::refuse);
}

Result<std::string, std::string> write_art(const std::filesystem::path& art_dir, std::string_view bytes) {
  const std::string digest = sha256_of(bytes);
  const auto target = art_dir / (digest + ".png");
  std::string temp = (art_dir / ("." + digest + ".png.XXXXXX")).string();
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  using Stored = Result<std::string, std::string>;
  if (!fd.valid()) return Stored::fail(errno_text(art_texts::kNoTempFile, art_dir));
  const auto fail = [&](std::string_view what) {
    std::string message = errno_text(what, target);
    fd.reset();
    ::unlink(temp.c_str());
    return Stored::fail(std::move(message));
  };
  if (::fchmod(fd.get(), 0644) != 0) return fail(art_texts::kNoMode);
  if (!write_all(fd.get(), bytes)) return fail(art_texts::kNotWritten);
  if (::fsync(fd.get()) != 0) return fail(art_texts::kNotWritten);
  if (::close(fd.release()) != 0) return fail(art_texts::kNotWritten);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(art_texts::kNotPlaced);
  // The event that names the image goes to a synced record once the run
  // answers; the new name must be on disk before that.
  Fd dir(::open(art_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || ::fsync(dir.get()) != 0) {
    return Stored::fail(errno_text(art_texts::kFolderNotFlushed, art_dir));
  }
  return digest;
}

std::string outcome_json(const GenerateOutcome& outcome) {
  if (const auto* done = std::get_if<Generated>(&outcome)) {
    return R"({"ok":"true","sha256":)" + json_string(done->sha256) + R"(,"bytes":)" + std::to_string(done->bytes) +
           "}";
  }
  const auto& failed = std::get<NotGenerated>(outcome);
  const auto& limit = failed.limit_percent;
  return R"({"ok":"false","kind":)" + json_string(failed.kind) + R"(,"said":)" + json_string(failed.said) +
         R"(,"limit_percent":)" + (limit && std::isfinite(*limit) ? json_number(*limit) : "null") + "}";
}

}  // namespace morv::art
