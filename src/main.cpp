// morvelta: the desktop studio. Takes no arguments of its own.
#include "src/lib/shell/run.hpp"

int main() { return morv::shell::run(); }
