#include "src/commands/art.hpp"

#include "art/agent.hpp"
#include "art/art_store.hpp"
#include "art/codec.hpp"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace morv::commands {
namespace {

Failure bad_argument(std::string_view command, std::string_view key, std::string_view expected) {
  return Failure::text("コマンド " + std::string(command) + " の引数 " + std::string(key) + " が不正です: " +
                       std::string(expected));
}

// The text under `key`, or nothing when it is missing or not a text.
std::optional<std::string> text_arg(const Json& args, std::string_view key) {
  if (!args.is_object()) return std::nullopt;
  const auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Only stored images may go to the agent; anything that is not a sha256 text
// (a path that climbs out, say) is dropped without a word. So is a link under
// an image's name: the agent would follow it and upload whatever it names.
std::vector<std::filesystem::path> stored_refs(const Json& refs, const std::filesystem::path& art_dir) {
  std::vector<std::filesystem::path> kept;
  for (const auto& ref : refs) {
    const auto path = art::art_file(art_dir, ref.get<std::string>());
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(std::filesystem::symlink_status(*path, ec))) kept.push_back(*path);
  }
  return kept;
}

}  // namespace

Result<JsonText> art_generate(const Json& args, const ArtPaths& paths) {
  static constexpr std::string_view command = "morv_art_generate";
  art::GenerateOptions options;
  auto prompt = text_arg(args, "prompt");
  if (!prompt) return bad_argument(command, "prompt", "文字列が必要です");
  auto mark = text_arg(args, "mark");
  if (!mark) return bad_argument(command, "mark", "文字列が必要です");
  if (const auto model = args.find("model"); model != args.end() && !model->is_null()) {
    if (!model->is_string()) return bad_argument(command, "model", "文字列か null が必要です");
    options.model = model->get<std::string>();
  }
  const auto refs = args.find("refs");
  if (refs == args.end() || !refs->is_array()) return bad_argument(command, "refs", "文字列の配列が必要です");
  for (const auto& ref : *refs) {
    if (!ref.is_string()) return bad_argument(command, "refs", "文字列の配列が必要です");
  }
  options.prompt = std::move(*prompt);
  options.mark = std::move(*mark);
  options.refs = stored_refs(*refs, paths.art_dir);
  options.sessions_dir = paths.sessions_dir;
  options.work_dir = paths.work_dir;
  options.art_dir = paths.art_dir;

  auto outcome = art::generate(options);
  if (!outcome) return outcome.failure();
  return JsonText{art::outcome_json(outcome.value())};
}

Result<Json> art_read(const Json& args, const ArtPaths& paths) {
  const auto sha256 = text_arg(args, "sha256");
  if (!sha256) return bad_argument("morv_art_read", "sha256", "文字列が必要です");
  const auto bytes = art::read_art(paths.art_dir, *sha256);
  if (!bytes) return Json(nullptr);
  return Json("data:image/png;base64," + art::base64_encode(*bytes));
}

Result<Json> art_available(const Json&) { return Json(art::available()); }

}  // namespace morv::commands
