#include "host/envelope.hpp"

#include <string_view>

namespace morv {

std::string safe_dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string envelope(const Result<Answer, Failure>& answer) {
  try {
    if (!answer.ok()) return safe_dump(Json{{"ok", false}, {"error", answer.error().value}});
    if (const auto* text = std::get_if<JsonText>(&answer.value())) {
      // One allocation: a loaded record's text can run to megabytes.
      constexpr std::string_view head = R"({"ok":true,"value":)";
      std::string reply;
      reply.reserve(head.size() + text->text.size() + 1);
      reply += head;
      reply += text->text;
      reply += '}';
      return reply;
    }
    return safe_dump(Json{{"ok", true}, {"value", std::get<Json>(answer.value())}});
  } catch (...) {
    // Only allocation can fail here; still answer, so the page's call settles.
    return R"({"ok":false,"error":"reply could not be written"})";
  }
}

}  // namespace morv
