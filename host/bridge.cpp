/*
 * Turns one page message into a command run. The text's nesting is checked before parsing, the
 * parse reports failure instead of throwing, and the call must be an object with a text "cmd" and
 * an object, null or absent "args". Every outcome, whether a rejection or the dispatched command's
 * result, leaves through envelope_of to the sender. Navigation requests are judged separately, by
 * where they point and how they came.
 */
#include "host/bridge.hpp"

#include "host/args.hpp"
#include "host/envelope.hpp"
#include "host/texts.hpp"
#include "text/fill.hpp"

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

void Bridge::handle(std::string_view message, std::function<void(Envelope)> send) {
  // The reply path keeps its own copy of send, so it stays usable however late the command
  // answers.
  auto answer = [send](Result<Answer, Failure> result) { send(envelope_of(std::move(result))); };

  // Deep nesting would overflow the stack in the parser's callers; no call the
  // page makes comes close to this.
  if (json_nesting_depth(message, kMaxMessageDepth) > kMaxMessageDepth) {
    return answer(Failure::text(text::fill(host_texts::kTooDeep, {{"depth", kMaxMessageDepth}})));
  }
  Json call = Json::parse(message, nullptr, false);
  if (call.is_discarded() || !call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
    return answer(Failure::text(host_texts::kNotACall));
  }
  const auto name = call["cmd"].get<std::string>();
  // Moved out, never copied: the arguments are read in place from here on.
  Json args = Json::object();
  // A missing or null "args" leaves the empty object, so commands without arguments just find
  // every key absent.
  if (auto found = call.find("args"); found != call.end() && !found->is_null()) args = std::move(*found);
  if (!args.is_object()) return answer(Args(name, args).invalid("args", host_texts::kNotObject));

  dispatch(name, args, CommandContext{state_, worker_, &config_},
           [answer](Result<Answer, Failure> result) { answer(std::move(result)); });
}

void Bridge::handle(std::string_view message, std::function<void(std::string)> send) {
  handle(message, std::function<void(Envelope)>([send](Envelope reply) { send(std::move(reply).joined()); }));
}

bool is_app_uri(std::string_view uri, std::string_view origin) {
  // A prefix test: a uri shorter than the origin comes back whole from substr and so fails the
  // comparison.
  return uri.substr(0, origin.size()) == origin;
}

Navigation judge_navigation(std::string_view uri, std::string_view origin, bool followed_link) {
  if (is_app_uri(uri, origin)) return Navigation::allow;
  // about:blank and about:srcdoc frames take their parent's origin.
  if (uri == "about:blank" || uri == "about:srcdoc") return Navigation::allow;
  if (followed_link && (starts_with_ci(uri, "https://") || starts_with_ci(uri, "http://"))) {
    return Navigation::open_outside;
  }
  return Navigation::refuse;
}

std::string refused_origin_text(std::string_view uri) {
  return text::fill(host_texts::kRefusedOrigin, {{"uri", uri}});
}

}  // namespace morv
