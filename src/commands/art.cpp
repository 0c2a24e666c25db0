#include "src/commands/art.hpp"

namespace morv::commands {

Result<Json> art_generate(const Json&, const ArtPaths&) { return Failure::text("not built yet"); }
Result<Json> art_read(const Json&, const ArtPaths&) { return Failure::text("not built yet"); }
Result<Json> art_available(const Json&) { return Json(false); }

}  // namespace morv::commands
