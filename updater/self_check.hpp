#pragma once
// Before a downloaded program replaces the running one, it is started once
// with kSelfCheckFlag as its only argument. A program that can start here
// prints kSelfCheckAnswer and ends with status 0 before it sets anything up
// or touches a file; anything else is no program to restart into.
#include "base/result.hpp"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace morv::updater {

inline constexpr std::string_view kSelfCheckFlag = "--self-check";
inline constexpr std::string_view kSelfCheckAnswer = "morvelta self-check ok\n";

// True for exactly one argument, the flag.
inline bool is_self_check(int argc, char** argv) { return argc == 2 && argv[1] == kSelfCheckFlag; }

// Starts `program` with the flag, its input empty, and passes when it answers
// and ends within `time_limit`; otherwise says how it failed (with the end of
// what it wrote on standard error). Nothing it started outlives the call.
Result<void, std::string> answers_self_check(const std::filesystem::path& program,
                                             std::chrono::milliseconds time_limit);

}  // namespace morv::updater
