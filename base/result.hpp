#pragma once
// A value or an expected failure, carried back to the one place that reports
// it. GCC 12 in C++20 has no std::expected. Every layer uses this one type:
// the store with its StoreError, the updater with a text, the art runner and
// the host with a Failure, the JSON value the page receives.
#include <nlohmann/json.hpp>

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

template <class T, class E = Failure>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit by design
  // A result of a narrower value widens, e.g. Result<Json> to Result<Answer>.
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_constructible_v<T, U &&>)
  Result(Result<U, E> other)  // NOLINT: implicit by design
      : state_(other.ok() ? State(std::in_place_index<0>, std::move(other).value())
                          : State(std::in_place_index<1>, std::move(other).error())) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  using State = std::variant<T, E>;
  State state_;
};

template <class E>
class Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit by design

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_{};
  bool failed_ = false;
};

}  // namespace morv
