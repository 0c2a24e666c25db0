// morvelta: the desktop studio. Takes no arguments of its own but the
// updater's self-check, which answers before anything is set up.
#include "updater/self_check.hpp"
#include "window/run.hpp"

#include <cstdio>

int main(int argc, char** argv) {
  if (morv::updater::is_self_check(argc, argv)) {
    const auto answer = morv::updater::kSelfCheckAnswer;
    return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0 ? 0 : 1;
  }
  return morv::window::run();
}
