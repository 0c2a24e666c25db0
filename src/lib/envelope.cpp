#include "src/lib/envelope.hpp"

namespace morv {

std::string safe_dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string envelope(const Result<Json>& answer) {
  Json reply = answer.ok() ? Json{{"ok", true}, {"value", answer.value()}}
                           : Json{{"ok", false}, {"error", answer.failure().value}};
  try {
    return safe_dump(reply);
  } catch (...) {
    // Only allocation can fail here; still answer, so the page's call settles.
    return R"({"ok":false,"error":"reply could not be written"})";
  }
}

}  // namespace morv
