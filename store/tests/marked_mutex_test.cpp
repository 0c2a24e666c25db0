/*
 * Exercises `MarkedMutex::run`. A body that returns passes its value through. An exception that
 * escapes the body is rethrown to the caller and also leaves the lock marked for good, so each
 * later run returns the `on_marked` fallback. An exception caught inside the body does not mark
 * the lock.
 */
#include "store/detail/marked_mutex.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace morv {
namespace {

std::string on_marked() { return "marked"; }

TEST(MarkedMutex, AnOperationThatUnwindsMarksItForGood) {
  MarkedMutex lock;
  EXPECT_EQ(lock.run([] { return std::string("ran"); }, on_marked), "ran");
  EXPECT_FALSE(lock.marked());

  EXPECT_THROW(lock.run([]() -> std::string { throw std::runtime_error("boom"); }, on_marked),
               std::runtime_error);
  EXPECT_TRUE(lock.marked());
  EXPECT_EQ(lock.run([] { return std::string("ran"); }, on_marked), "marked");
  EXPECT_TRUE(lock.marked());
}

TEST(MarkedMutex, AnExceptionCaughtInsideDoesNotMark) {
  MarkedMutex lock;
  const auto body = [] {
    try {
      throw std::runtime_error("handled");
    } catch (const std::exception&) {
    }
    return std::string("ran");
  };
  EXPECT_EQ(lock.run(body, on_marked), "ran");
  EXPECT_FALSE(lock.marked());
}

}  // namespace
}  // namespace morv
