/*
 * Bridge::handle reads one page message as a command name plus an args object, answers a malformed
 * call with a failure envelope, then tries the configured allowed operations before falling back
 * to the command table. Answers from all of these paths pass through `envelope` and go out via
 * `send`. The navigation helpers sort a target URI into the app's own origin, an outside link to
 * open elsewhere, or a refusal.
 */
#include "src/lib/bridge.hpp"

#include "src/lib/args.hpp"
#include "src/lib/envelope.hpp"
#include "src/updater/operations.hpp"

#include <algorithm>
#include <cctype>

namespace morv {

namespace {

bool starts_with_ci(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

void Bridge::handle(std::string_view message, std::function<void(std::string)> send) {
  auto answer = [send](const Result<Answer>& result) { send(envelope(result)); };

  // Parsing with exceptions off: bad JSON becomes a discarded value instead of throwing.
  Json call = Json::parse(message, nullptr, false);
  if (call.is_discarded() || !call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
    return answer(Failure::text("呼び出しを読めない: {\"cmd\":…,\"args\":…} の形でない"));
  }
  const auto name = call["cmd"].get<std::string>();
  // A missing "args" and an explicit null both become an empty object, so {"cmd":"x","args":null}
  // reaches the commands as {}.
  Json args = call.value("args", Json::object());
  if (args.is_null()) args = Json::object();
  if (!args.is_object()) return answer(Args(name, args).invalid("args", "オブジェクトでない"));

  // Only names in the configured allowed list reach app_version or the updater; when
  // dispatch_operation declines a name, it still falls through to the command table.
  const auto& allowed = config_.allowed_operations;
  if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) {
    if (name == "app_version") return answer(Answer(Json(config_.identity.version)));
    if (updater::dispatch_operation(name, args, state_.find<updater::Updater>(), worker_,
                                    [answer](Result<Json> result) { answer(result); })) {
      return;
    }
  }
  bool handled = dispatch_command(name, args, CommandContext{state_, worker_},
                                  [answer](Result<Answer> result) { answer(result); });
  if (!handled) answer(Failure::text(not_found_text(name)));
}

bool is_app_uri(std::string_view uri, std::string_view origin) {
  // Plain, case-sensitive prefix comparison against the origin.
  return uri.substr(0, origin.size()) == origin;
}

Navigation judge_navigation(std::string_view uri, std::string_view origin, bool followed_link) {
  if (is_app_uri(uri, origin)) return Navigation::allow;
  // about:blank and about:srcdoc frames take their parent's origin.
  if (uri == "about:blank" || uri == "about:srcdoc") return Navigation::allow;
  // A followed link with an http or https scheme, in any letter case, opens outside; any other
  // scheme, or a navigation that was not a followed link, is refused.
  if (followed_link && (starts_with_ci(uri, "https://") || starts_with_ci(uri, "http://"))) {
    return Navigation::open_outside;
  }
  return Navigation::refuse;
}

std::string refused_origin_text(std::string_view uri) {
  return "このページからは呼び出せない: " + std::string(uri);
}

}  // namespace morv
