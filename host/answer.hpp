#pragma once
// What a command answers the page. Expected failures travel as values of the
// one result type; only the dispatcher turns them into the bridge's envelope.
#include "host/failure.hpp"

#include <string>
#include <variant>

namespace morv {

// JSON text from a writer that fixes its own key order; the reply envelope
// copies it verbatim, so it must already be valid UTF-8 JSON.
struct JsonText {
  std::string text;
  bool operator==(const JsonText&) const = default;
};

// A command's answer: a JSON value, or JSON text that goes out as written.
using Answer = std::variant<Json, JsonText>;

}  // namespace morv
