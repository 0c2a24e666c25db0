#pragma once
// The failure of a store operation: ids already stored, a broken batch, or any
// other failure with the underlying error's text.
#include "base/result.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <variant>
#include <vector>

namespace morv {

struct StoreError {
  struct Duplicate {
    std::vector<std::string> ids;
    bool operator==(const Duplicate&) const = default;
  };
  struct Broken {
    std::vector<std::string> problems;
    bool operator==(const Broken&) const = default;
  };
  struct Failed {
    std::string message;
    bool operator==(const Failed&) const = default;
  };

  std::variant<Duplicate, Broken, Failed> what;

  static StoreError failed(std::string message) { return StoreError{Failed{std::move(message)}}; }
  bool operator==(const StoreError&) const = default;
};

template <class T>
using StoreResult = Result<T, StoreError>;

// The object tagged by `kind` that crosses the bridge:
// {"ids":[…],"kind":"duplicate"}, {"kind":"broken","problems":[…]}, {"kind":"failed","message":"…"}.
// Texts that are not valid UTF-8 come out with U+FFFD, so writing it never throws.
nlohmann::json to_json(const StoreError& error);

// The Japanese text shown when a store error ends the start-up.
std::string store_error_text(const StoreError& error);

}  // namespace morv
