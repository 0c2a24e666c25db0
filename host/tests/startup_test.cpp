// The configuration built on its own thread, and the worker on GLib's pool.
#include "host/gtask_worker.hpp"
#include "host/startup.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace morv {
namespace {

TEST(Startup, ConfigurationIsBuiltOnItsThread) {
  auto outcome = build_config_on_thread({});
  ASSERT_TRUE(outcome.ok()) << outcome.error().text;
  const auto& config = outcome.value();
  EXPECT_EQ(config.identity.version, "0.1.2");
  EXPECT_EQ(config.identity.identifier, "app.morvelta.desktop");
  EXPECT_EQ(config.window.title, "morvelta");
  EXPECT_EQ(config.window.width, 1320);
  EXPECT_EQ(config.window.height, 860);
  EXPECT_EQ(config.window.min_width, 900);
  EXPECT_EQ(config.window.min_height, 600);
  EXPECT_EQ(config.origin, "morvelta-app://app/");
  EXPECT_NE(config.update.endpoint.find("/api/app/update/{{target}}/{{arch}}/{{current_version}}"),
            std::string::npos);
  EXPECT_EQ(config.update.pubkey.size(), 152u);
}

TEST(GTaskWorker, RunsJobsOffTheMainThreadAndRepliesOnIt) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GTaskWorker worker;
  auto main_thread = std::this_thread::get_id();
  std::thread::id job_thread, reply_thread;
  std::vector<Result<Json, Failure>> answers;
  auto collect = [&](Result<Json, Failure> answer) {
    reply_thread = std::this_thread::get_id();
    answers.push_back(std::move(answer));
    if (answers.size() == 2) g_main_loop_quit(loop);
  };
  worker.spawn(
      [&]() -> Result<Json, Failure> {
        job_thread = std::this_thread::get_id();
        return Json(42);
      },
      collect);
  worker.spawn([]() -> Result<Json, Failure> { throw std::runtime_error("agent exploded"); }, collect);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);

  EXPECT_NE(job_thread, main_thread);
  EXPECT_EQ(reply_thread, main_thread);
  ASSERT_EQ(answers.size(), 2u);
  int ok = 0;
  for (const auto& answer : answers) {
    if (answer.ok()) {
      ++ok;
      EXPECT_EQ(answer.value(), 42);
    } else {
      EXPECT_NE(answer.error().value.get<std::string>().find("agent exploded"), std::string::npos);
    }
  }
  EXPECT_EQ(ok, 1);
}

// What a reply holds (the page's pending call, in the window) is released on
// the main thread too, never by GLib's pool thread that drops the task last.
TEST(GTaskWorker, ReleasesEachReplyOnTheMainThread) {
  struct Held {
    std::thread::id main;
    std::atomic<int>& off_main;
    std::atomic<int>& released;
    ~Held() {
      if (std::this_thread::get_id() != main) ++off_main;
      ++released;
    }
  };
  // Which thread drops a task last is a race, so many rounds give it room.
  constexpr int kRounds = 20;
  constexpr int kJobs = 200;
  std::atomic<int> off_main{0}, released{0};
  int replies = 0;
  GTaskWorker worker;
  for (int round = 1; round <= kRounds; ++round) {
    for (int i = 0; i < kJobs; ++i) {
      std::shared_ptr<Held> held(new Held{std::this_thread::get_id(), off_main, released});
      worker.spawn([]() -> Result<Json, Failure> { return Json(nullptr); },
                   [held, &replies](Result<Json, Failure>) { ++replies; });
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (released < round * kJobs && std::chrono::steady_clock::now() < deadline) {
      g_main_context_iteration(nullptr, FALSE);
    }
  }
  EXPECT_EQ(replies, kRounds * kJobs);
  EXPECT_EQ(released, kRounds * kJobs);
  EXPECT_EQ(off_main, 0);
}

}  // namespace
}  // namespace morv
