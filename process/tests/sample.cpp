// A program for the runner's tests. `sleep` waits for a signal. `helper
// <file> <group|session> <exit|hang>` first starts a helper, in its group or
// in a session of its own, that writes <file> on SIGTERM and then ends; once
// the helper is ready, the program ends or waits for a signal.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

const char* g_file = nullptr;

void on_term(int) {
  const int fd = ::open(g_file, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  ::_exit(0);
}

[[noreturn]] void wait_for_a_signal() {
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "sleep") == 0) wait_for_a_signal();
  if (argc != 5 || std::strcmp(argv[1], "helper") != 0) return 2;
  int ready[2];
  if (::pipe(ready) != 0) return 3;
  const pid_t helper = ::fork();
  if (helper < 0) return 3;
  if (helper == 0) {
    if (std::strcmp(argv[3], "session") == 0) ::setsid();
    g_file = argv[2];
    ::signal(SIGTERM, on_term);
    // The end of the pipe tells the program that the helper is ready.
    ::close(ready[0]);
    ::close(ready[1]);
    wait_for_a_signal();
  }
  ::close(ready[1]);
  char none;
  while (::read(ready[0], &none, 1) > 0) {
  }
  if (std::strcmp(argv[4], "hang") == 0) wait_for_a_signal();
  return 0;
}
