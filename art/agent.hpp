#pragma once
// One run of the outside agent `codex` for one art request, and the probe that
// says whether it can be run at all. Both block for as long as the agent runs;
// a run is ended at its time limit.
#include "art/art_store.hpp"
#include "base/result.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morv::art {

// How long a run may take before the agent is stopped; generous for one real image.
inline constexpr std::chrono::milliseconds kRunTimeLimit = std::chrono::minutes(15);

struct GenerateOptions {
  std::string prompt;
  std::string mark;  // the run's record is the one whose text holds it
  std::optional<std::string> model;
  std::vector<std::filesystem::path> refs;
  std::filesystem::path sessions_dir;
  std::filesystem::path work_dir;
  std::filesystem::path art_dir;
  std::chrono::milliseconds time_limit = kRunTimeLimit;
};

inline constexpr const char* kAgentProgram = "codex";

// How long `codex --version` may take before it counts as no answer.
inline constexpr std::chrono::milliseconds kProbeTimeLimit = std::chrono::seconds(5);

// Options that could turn into something other than what was asked (a model
// read as an option, a mark that matches every record) fail with their text.
Result<void, std::string> refuse_options(const GenerateOptions& options);

// The agent's arguments after the program name; the prompt goes on stdin.
std::vector<std::string> agent_args(const GenerateOptions& options);

// `environment` (NAME=value entries) without the two API keys.
std::vector<std::string> agent_env(const std::vector<std::string>& environment);

// Runs the agent once and stores what it made. Every ending of the agent is an
// outcome; the failure text is an error of our own file or process handling.
Result<GenerateOutcome, std::string> generate(const GenerateOptions& options);

enum class Availability {
  yes,     // `codex --version` exited with status 0
  no,      // it could not be started, or exited otherwise
  silent,  // it was still running at kProbeTimeLimit and was ended as a run is: no answer yet
};

Availability available();

}  // namespace morv::art
