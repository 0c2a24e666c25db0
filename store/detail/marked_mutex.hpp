#pragma once
// A mutex that remembers when an operation unwound (threw) while holding it.
// Once marked, it stays marked: the state behind it may be half-changed.
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace morv {

class MarkedMutex {
 public:
  // Runs `body` under the lock and returns what it returns; when the lock is
  // already marked, returns `on_marked()` without running `body`.
  template <class Body, class OnMarked>
  auto run(Body&& body, OnMarked&& on_marked) -> decltype(body()) {
    std::lock_guard lock(mutex_);
    if (marked_) return on_marked();
    // Declared after the lock, so the mark is set before the mutex is released.
    const MarkOnUnwind guard(marked_);
    return body();
  }

  bool marked() {
    std::lock_guard lock(mutex_);
    return marked_;
  }

 private:
  class MarkOnUnwind {
   public:
    explicit MarkOnUnwind(bool& mark) : mark_(mark), uncaught_(std::uncaught_exceptions()) {}
    ~MarkOnUnwind() {
      if (std::uncaught_exceptions() > uncaught_) mark_ = true;
    }
    MarkOnUnwind(const MarkOnUnwind&) = delete;
    MarkOnUnwind& operator=(const MarkOnUnwind&) = delete;

   private:
    bool& mark_;
    int uncaught_;
  };

  std::mutex mutex_;
  bool marked_ = false;
};

}  // namespace morv
