#pragma once
// A process's state and parent, read from /proc/<pid>/stat. The process keeper
// calls these between fork and exec, so they allocate nothing and use only
// async-signal-safe calls.
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace morv {

struct ProcStat {
  char state;  // 'R', 'S', 'Z' (ended, not yet reaped), ...
  pid_t parent;
};

// The state and parent in the text of a stat file: "pid (name) state parent
// ...", where the name may hold spaces and parentheses and its last ")" ends
// it. Nothing for a text of another shape.
std::optional<ProcStat> parse_proc_stat(std::string_view text) noexcept;

// The stat of `pid`, or nothing once it is gone.
std::optional<ProcStat> read_proc_stat(pid_t pid) noexcept;

}  // namespace morv
