// morvelta: the desktop studio. Takes no arguments of its own.
#include "window/run.hpp"

int main() { return morv::shell::run(); }
