#pragma once
// Expected failures travel as values; only the command dispatcher turns them into
// the bridge's JSON envelope.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace morv {

using Json = nlohmann::json;

// What a failed command hands back to the page: a JSON value, either an object
// tagged by `kind` (store errors) or a plain text.
struct Failure {
  Json value;

  static Failure text(std::string message) { return Failure{Json(std::move(message))}; }
};

// JSON text from a writer that fixes its own key order; the reply envelope
// copies it verbatim, so it must already be valid UTF-8 JSON.
struct JsonText {
  std::string text;
  bool operator==(const JsonText&) const = default;
};

// A command's answer: a JSON value, or JSON text that goes out as written.
using Answer = std::variant<Json, JsonText>;

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT: implicit by design
  Result(Failure failure) : state_(std::move(failure)) {}  // NOLINT: implicit by design
  // A result of a narrower value widens, e.g. Result<Json> to Result<Answer>.
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_constructible_v<T, U &&>)
  Result(Result<U> other)  // NOLINT: implicit by design
      : state_(other.ok() ? State(std::in_place_index<0>, std::move(other).value())
                          : State(std::in_place_index<1>, other.failure())) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  using State = std::variant<T, Failure>;
  State state_;
};

}  // namespace morv
