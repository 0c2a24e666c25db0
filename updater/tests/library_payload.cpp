// A shared library of this machine: an ELF of the running program's kind with
// no interpreter, which the kernel loads but cannot run.
extern "C" int morv_library_payload_answer() { return 42; }
