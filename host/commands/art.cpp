#include "host/commands/art.hpp"

#include "art/agent.hpp"
#include "art/art_store.hpp"
#include "art/codec.hpp"

#include <system_error>

namespace morv::commands {
namespace {

// Only stored images may go to the agent; anything that is not a sha256 text
// (a path that climbs out, say) is dropped without a word. So is a link under
// an image's name: the agent would follow it and upload whatever it names.
std::vector<std::filesystem::path> stored_refs(const std::vector<std::string>& refs,
                                               const std::filesystem::path& art_dir) {
  std::vector<std::filesystem::path> kept;
  for (const auto& ref : refs) {
    const auto path = art::art_file(art_dir, ref);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(std::filesystem::symlink_status(*path, ec))) kept.push_back(*path);
  }
  return kept;
}

}  // namespace

Result<JsonText, Failure> art_generate(const GenerateArgs& args, const ArtPaths& paths) {
  art::GenerateOptions options;
  options.prompt = args.prompt;
  options.mark = args.mark;
  options.model = args.model;
  options.refs = stored_refs(args.refs, paths.art_dir);
  options.sessions_dir = paths.sessions_dir;
  options.work_dir = paths.work_dir;
  options.art_dir = paths.art_dir;

  auto outcome = art::generate(options);
  if (!outcome) return Failure::text(std::move(outcome).error());
  return JsonText{art::outcome_json(outcome.value())};
}

Result<Json, Failure> art_read(const std::string& sha256, const ArtPaths& paths) {
  const auto bytes = art::read_art(paths.art_dir, sha256);
  if (!bytes) return Json(nullptr);
  return Json("data:image/png;base64," + art::base64_encode(*bytes));
}

Result<Json, Failure> art_available() {
  switch (art::available()) {
    case art::Availability::yes: return Json(true);
    case art::Availability::no: return Json(false);
    case art::Availability::silent: break;
  }
  return Json(nullptr);
}

}  // namespace morv::commands
