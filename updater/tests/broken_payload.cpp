// Programs of this machine whose headers pass every check but which cannot
// start as a release must; MORV_BROKEN picks how each fails.
#include <csignal>
#include <unistd.h>

int main() {
#if MORV_BROKEN == 1
  // Dies at start, as a program built against libraries this machine lacks
  // does; by the signal itself, not a sanitizer's report of it.
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
#elif MORV_BROKEN == 2
  // Never answers.
  for (;;) pause();
#endif
  // Ends well but says nothing: some other program.
  return 0;
}
