/*
 * Prepares the process through the shared test fixture, then runs every registered test.
 */
#include "art/tests/fixture.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  morv::art::testing::prepare_process();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
