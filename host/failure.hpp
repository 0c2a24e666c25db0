#pragma once
// What a failed command hands back to the page, the bridge's error value. The
// layers below fail with their own texts or errors; the host turns them into this.
#include "base/result.hpp"

#include <string>
#include <utility>

namespace morv {

// A JSON value, either an object tagged by `kind` (store errors) or a plain text.
struct Failure {
  Json value;

  static Failure text(std::string message) { return Failure{Json(std::move(message))}; }
};

// A lower layer's result with its failure text as the page receives it.
template <class T>
Result<T, Failure> with_failure_text(Result<T, std::string> result) {
  if (!result) return Failure::text(std::move(result).error());
  return std::move(result).value();
}

}  // namespace morv
