// A program of this machine for the self-check's own tests: what it does when
// checked is picked by MORV_CHECKED_PAYLOAD.
#include "updater/self_check.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

void say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(1, text.data(), text.size());
    if (n <= 0) std::_Exit(3);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Leaves a child in a session of its own with no output open, sleeping; its
// pid goes to the file MORV_CHECKED_PAYLOAD_PIDS names before the answer.
void leave_a_session() {
  int ready[2];
  if (::pipe(ready) != 0) std::_Exit(3);
  const pid_t child = ::fork();
  if (child < 0) std::_Exit(3);
  if (child == 0) {
    ::setsid();
    std::ofstream(std::getenv("MORV_CHECKED_PAYLOAD_PIDS")) << ::getpid() << "\n";
    for (int fd = 0; fd < 3; ++fd) ::close(fd);
    ::close(ready[0]);
    ::close(ready[1]);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char none;
  while (::read(ready[0], &none, 1) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!morv::updater::is_self_check(argc, argv)) return 2;
  const char* chosen = std::getenv("MORV_CHECKED_PAYLOAD");
  const std::string how = chosen != nullptr ? chosen : "";
  const std::string_view answer = morv::updater::kSelfCheckAnswer;
  if (how == "leave-session") leave_a_session();
  if (how == "answer-then-fail") {
    say(answer);
    return 1;
  }
  if (how == "other-text") {
    say("morvelta self-check failed\n");
  } else if (how == "answer-twice") {
    say(answer);
    say(answer);
  } else if (how == "answer-without-newline") {
    say(answer.substr(0, answer.size() - 1));
  } else if (how == "answer-on-stderr") {
    if (::write(2, answer.data(), answer.size()) < 0) return 3;
  } else {
    say(answer);
  }
  return 0;
}
