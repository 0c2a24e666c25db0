#include "base/proc_stat.hpp"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <unistd.h>

namespace morv {

std::optional<ProcStat> parse_proc_stat(std::string_view text) noexcept {
  const auto close = text.rfind(')');
  // ") S 123": a space, the state, a space and at least one digit.
  if (close == std::string_view::npos || close + 4 >= text.size() || text[close + 1] != ' ' || text[close + 3] != ' ') {
    return std::nullopt;
  }
  long parent = 0;
  std::size_t at = close + 4;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (parent > 100000000) return std::nullopt;
    parent = parent * 10 + (text[at] - '0');
  }
  if (at == close + 4) return std::nullopt;
  return ProcStat{text[close + 2], static_cast<pid_t>(parent)};
}

std::optional<ProcStat> read_proc_stat(pid_t pid) noexcept {
  if (pid <= 0) return std::nullopt;
  // "/proc/<pid>/stat" written by hand: snprintf is not async-signal-safe.
  char path[32] = "/proc/";
  char digits[16];
  int count = 0;
  for (auto left = static_cast<unsigned long>(pid); left != 0; left /= 10) {
    digits[count++] = static_cast<char>('0' + left % 10);
  }
  std::size_t at = 6;
  while (count > 0) path[at++] = digits[--count];
  for (const char c : {'/', 's', 't', 'a', 't', '\0'}) path[at++] = c;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The name is at most 64 bytes, so the parent comes well within this.
  char text[512];
  ssize_t n;
  while ((n = ::read(fd, text, sizeof text)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (n <= 0) return std::nullopt;
  return parse_proc_stat(std::string_view(text, static_cast<std::size_t>(n)));
}

}  // namespace morv
