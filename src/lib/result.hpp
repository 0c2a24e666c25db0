#pragma once
// Expected failures travel as values; only the command dispatcher turns them into
// the bridge's JSON envelope.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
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

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT: implicit by design
  Result(Failure failure) : state_(std::move(failure)) {}  // NOLINT: implicit by design

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace morv
