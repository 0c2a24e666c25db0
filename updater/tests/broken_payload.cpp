// Programs of this machine whose headers pass every check but which cannot
// start as a release must; MORV_BROKEN picks how each fails.
#include <csignal>
#include <unistd.h>
#if MORV_BROKEN == 4
#include "updater/self_check.hpp"
#endif

int main() {
#if MORV_BROKEN == 1
  // Dies at start, as a program built against libraries this machine lacks
  // does; by the signal itself, not a sanitizer's report of it.
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
#elif MORV_BROKEN == 2
  // Never answers.
  for (;;) pause();
#elif MORV_BROKEN == 3
  // Stops the process that started it, then ends without a word.
  kill(getppid(), SIGSTOP);
#elif MORV_BROKEN == 4
  // Ends without a word, while a child it leaves, deaf to SIGTERM, says the
  // answer a second later.
  const pid_t parent = getpid();
  std::signal(SIGTERM, SIG_IGN);
  if (fork() == 0) {
    while (getppid() == parent) usleep(1000);
    sleep(1);
    const auto answer = morv::updater::kSelfCheckAnswer;
    return write(1, answer.data(), answer.size()) < 0 ? 3 : 0;
  }
#endif
  // Ends well but says nothing: some other program.
  return 0;
}
