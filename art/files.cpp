#include "art/files.hpp"

#include "art/texts.hpp"
#include "text/fill.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::art {

std::optional<std::string> read_whole(const std::filesystem::path& path, Links links) {
  // Non-blocking open and regular files only: a pipe would block the open or
  // the read forever, and a device such as /dev/zero never ends.
  const int nofollow = links == Links::refuse ? O_NOFOLLOW : 0;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | nofollow));
  if (!fd.valid()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string data;
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
  return data;
}

std::string errno_text(std::string_view what, const std::filesystem::path& path) {
  const int saved = errno;
  return text::fill(path.empty() ? art_texts::kFailed : art_texts::kFailedAt,
                    {{"what", what}, {"path", path.string()}, {"why", std::strerror(saved)}});
}

}  // namespace morv::art
