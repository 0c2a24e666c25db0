// A real program of this machine for the install and restart tests: it writes
// "new" to the file that MORV_UPDATE_MARKER names.
#include <cstdlib>
#include <fstream>

int main() {
  const char* marker = std::getenv("MORV_UPDATE_MARKER");
  if (marker == nullptr) return 2;
  std::ofstream(marker) << "new\n";
  return 0;
}
