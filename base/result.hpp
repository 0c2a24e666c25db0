#pragma once
// A value or an expected failure, carried back to the one place that reports
// it. GCC 12 in C++20 has no std::expected. Every layer uses this one type:
// the store with its StoreError, the updater and the art runner with a text,
// the host with its Failure, the JSON value the page receives.
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace morv {

using Json = nlohmann::json;

template <class T, class E>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(E error)  // NOLINT: implicit by design
    requires(!std::is_same_v<T, E>)
      : state_(std::in_place_index<1>, std::move(error)) {}
  // A failure where the value and the failure are of one type (a text).
  static Result fail(E error) { return Result(std::in_place_index<1>, std::move(error)); }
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
  Result(std::in_place_index_t<1> at, E error) : state_(at, std::move(error)) {}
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
