// The shipped program answers the updater's self-check as an update's
// install asks it, before it reaches for a display or a file of the author's;
// anything but the exact flag is no self-check.
#include "updater/self_check.hpp"

#include "testing/files.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace morv::updater {
namespace {

using morv::testing::ScopedEnv;
using morv::testing::TempDir;

// No display and a home of its own: whatever the program set up would show there.
class SelfCheck : public ::testing::Test {
 protected:
  std::vector<std::unique_ptr<ScopedEnv>> env;
  TempDir home;

  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
      env.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      env.push_back(std::make_unique<ScopedEnv>(name, (home.path() / name).string()));
    }
  }

};

TEST_F(SelfCheck, TheProgramAnswersAndTouchesNothing) {
  const auto answered = answers_self_check(MORV_APP, std::chrono::seconds(20));
  ASSERT_TRUE(answered.ok()) << answered.error();
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

TEST_F(SelfCheck, OnlyTheExactFlagAnswers) {
  for (const char* args : {"--self-check extra", "--self-check=1", "--SELF-CHECK", "-self-check"}) {
    const std::string command = "'" MORV_APP "' " + std::string(args) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
    const int status = pclose(pipe);
    // Without a display the program proper cannot start.
    EXPECT_NE(status, 0) << args;
    EXPECT_EQ(said, "") << args;
  }
}

}  // namespace
}  // namespace morv::updater
