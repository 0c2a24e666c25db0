#pragma once
// What a command answers the page. Expected failures travel as values of the
// one result type; only the dispatcher turns them into the bridge's envelope.
#include "host/failure.hpp"

#include <string>
#include <variant>
#include <vector>

namespace morv {

// JSON text from a writer that fixes its own key order; the reply envelope
// copies it verbatim, so it must already be valid UTF-8 JSON.
struct JsonText {
  std::string text;
  bool operator==(const JsonText&) const = default;
};

// A JSON array text in pages of whole elements, each page itself an array
// text: a loaded record of many megabytes reaches the page one page at a
// time, so no single parse holds up its painting. Joined, the pages are the
// one array, in order.
struct JsonPages {
  std::vector<std::string> pages;
  // How many elements the pages hold together: the page makes its list at
  // this length before the first page comes, instead of growing it.
  std::size_t elements = 0;
  bool operator==(const JsonPages&) const = default;
};

// A command's answer: a JSON value, or JSON text that goes out as written
// (whole, or in pages).
using Answer = std::variant<Json, JsonText, JsonPages>;

}  // namespace morv
