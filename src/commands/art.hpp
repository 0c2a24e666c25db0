#pragma once
// Bodies of the three art commands. `art_generate` blocks for the whole agent
// run, so the command table runs it on a worker thread; it answers the
// outcome's own text, keys in their fixed order.
#include "art/art_paths.hpp"
#include "src/lib/result.hpp"

namespace morv::commands {

Result<JsonText> art_generate(const Json& args, const ArtPaths& paths);
Result<Json> art_read(const Json& args, const ArtPaths& paths);
Result<Json> art_available(const Json& args);

}  // namespace morv::commands
