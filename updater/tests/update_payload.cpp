// A real program of this machine for the install and restart tests: it
// answers the updater's self-check, and otherwise writes "new" to the file
// that MORV_UPDATE_MARKER names.
#include "updater/self_check.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (morv::updater::is_self_check(argc, argv)) {
    std::fwrite(morv::updater::kSelfCheckAnswer.data(), 1, morv::updater::kSelfCheckAnswer.size(), stdout);
    return 0;
  }
  const char* marker = std::getenv("MORV_UPDATE_MARKER");
  if (marker == nullptr) return 2;
  std::ofstream(marker) << "new\n";
  return 0;
}
