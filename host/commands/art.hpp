#pragma once
// Bodies of the three art commands. `art_generate` blocks for the whole agent
// run, so the command table runs it on a worker thread; it answers the
// outcome's own text, keys in their fixed order.
#include "art/art_paths.hpp"
#include "host/answer.hpp"

#include <optional>
#include <string>
#include <vector>

namespace morv::commands {

struct GenerateArgs {
  std::string prompt;
  std::string mark;
  std::optional<std::string> model;
  std::vector<std::string> refs;  // sha256 texts of stored images
};

Result<JsonText, Failure> art_generate(const GenerateArgs& args, const ArtPaths& paths);
Result<Json, Failure> art_read(const std::string& sha256, const ArtPaths& paths);
// True or false as the agent's probe says; null when it did not answer in
// time, which is no answer: the interface asks again later.
Result<Json, Failure> art_available();

}  // namespace morv::commands
