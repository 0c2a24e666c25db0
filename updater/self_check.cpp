#include "updater/self_check.hpp"

#include "text/fill.hpp"
#include "updater/texts.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace morv::updater {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kKeepBytes = 512;

// Both ends of a pipe, closed at scope end.
struct Pipe {
  std::array<int, 2> ends{-1, -1};
  ~Pipe() {
    for (int fd : ends) {
      if (fd >= 0) close(fd);
    }
  }
  void close_end(int which) {
    close(ends[which]);
    ends[which] = -1;
  }
};

// The started program leads a group of its own. Whatever is left of that
// group is killed, and the program reaped, however the check ends; killed
// while the program is still unreaped, so the group's id cannot be another's.
struct Started {
  pid_t pid;
  bool reaped = false;
  ~Started() {
    if (reaped) return;
    killpg(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
};

// How the program is started: its input empty, its outputs into the pipes,
// in a group of its own, and with the signals as a fresh program has them
// (this one ignores SIGPIPE and may block others on the calling thread).
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attr{};
  SpawnSetup(int out, int err) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Reads what is there; false at the end of the stream. `keep` holds the
// first bytes of it, at most kKeepBytes.
bool drain(int fd, std::string& keep) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  keep.append(buffer, std::min(static_cast<std::size_t>(n), kKeepBytes - std::min(keep.size(), kKeepBytes)));
  return true;
}

// The first line, where the loader says which library it could not load.
std::string first_line(const std::string& text) {
  const auto start = text.find_first_not_of("\r\n ");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

std::string ended_how(int status) {
  if (WIFSIGNALED(status)) return text::fill(updater_texts::kSignalled, {{"signal", WTERMSIG(status)}});
  return text::fill(updater_texts::kExited, {{"status", WEXITSTATUS(status)}});
}

}  // namespace

Result<void, std::string> answers_self_check(const std::filesystem::path& program,
                                             std::chrono::milliseconds time_limit) {
  const auto deadline = Clock::now() + time_limit;
  Pipe out, err;
  if (pipe2(out.ends.data(), O_CLOEXEC) != 0 || pipe2(err.ends.data(), O_CLOEXEC) != 0) {
    return text::fill(updater_texts::kNoCheckPipe, {{"why", std::strerror(errno)}});
  }
  std::string path = program.string();
  std::string flag(kSelfCheckFlag);
  char* argv[] = {path.data(), flag.data(), nullptr};
  pid_t pid = -1;
  int spawned = 0;
  {
    const SpawnSetup setup(out.ends[1], err.ends[1]);
    spawned = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attr, argv, environ);
    // Another thread's child may briefly hold a copy of the handle the file
    // was written through, until that child's own exec closes it.
    while (spawned == ETXTBSY && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      spawned = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attr, argv, environ);
    }
  }
  if (spawned != 0) return std::string(std::strerror(spawned));
  Started started{pid};
  out.close_end(1);
  err.close_end(1);

  std::string said, complained;
  std::array<pollfd, 2> streams{{{out.ends[0], POLLIN, 0}, {err.ends[0], POLLIN, 0}}};
  const auto too_late = [&] { return text::fill(updater_texts::kTooLate, {{"limit", time_limit.count()}}); };
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return too_late();
    if (poll(streams.data(), streams.size(), static_cast<int>(left)) < 0 && errno != EINTR) {
      return text::fill(updater_texts::kCannotWaitForAnswer, {{"why", std::strerror(errno)}});
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      // A closed stream is left out of the next poll.
      if (!drain(streams[i].fd, i == 0 ? said : complained)) streams[i].fd = -1;
    }
  }
  // Both streams are closed; the program has ended or is about to.
  int status = 0;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
    if (Clock::now() >= deadline) return too_late();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  killpg(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  started.reaped = true;

  std::string why;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = ended_how(status);
  } else if (said != kSelfCheckAnswer) {
    why = updater_texts::kNoAnswer;
  } else {
    return {};
  }
  const auto note = first_line(complained);
  return note.empty() ? why : text::fill(updater_texts::kWithNote, {{"why", why}, {"note", note}});
}

}  // namespace morv::updater
