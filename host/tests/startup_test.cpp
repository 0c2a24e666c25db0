// The configuration built on its own thread, and the worker on GLib's pool.
#include "host/envelope.hpp"
#include "host/gtask_worker.hpp"
#include "host/startup.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <thread>

namespace morv {
namespace {

TEST(Startup, ConfigurationIsBuiltOnItsThread) {
  auto outcome = build_config_on_thread({});
  // A failed build carries a text, which is printed when the build is refused.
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
  // Only the path is checked, with its placeholders left unfilled for the updater to fill.
  EXPECT_NE(config.update.endpoint.find("/api/app/update/{{target}}/{{arch}}/{{current_version}}"),
            std::string::npos);
  EXPECT_EQ(config.update.pubkey.size(), 152u);
}

// Two jobs are spawned: one returns 42 and one throws. The loop quits once both replies have
// arrived.
TEST(GTaskWorker, RunsJobsOffTheMainThreadAndRepliesOnIt) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GTaskWorker worker;
  auto main_thread = std::this_thread::get_id();
  std::thread::id job_thread, reply_thread;
  std::vector<Result<Answer, Failure>> answers;
  auto collect = [&](Result<Answer, Failure> answer) {
    reply_thread = std::this_thread::get_id();
    answers.push_back(std::move(answer));
    // Replies arrive on the main thread, so collecting them into a plain vector needs no lock.
    if (answers.size() == 2) g_main_loop_quit(loop);
  };
  worker.spawn(
      [&]() -> Result<Json, Failure> {
        job_thread = std::this_thread::get_id();
        return Json(42);
      },
      collect);
  // The thrown exception must come back as a failure whose text holds its message, not escape on
  // the pool thread.
  worker.spawn([]() -> Result<Json, Failure> { throw std::runtime_error("agent exploded"); }, collect);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);

  EXPECT_NE(job_thread, main_thread);
  EXPECT_EQ(reply_thread, main_thread);
  ASSERT_EQ(answers.size(), 2u);
  // The order of the replies is not fixed, so each answer is sorted by whether it is ok. Exactly
  // one success proves the throwing job became the failure.
  int ok = 0;
  for (const auto& answer : answers) {
    if (answer.ok()) {
      ++ok;
      EXPECT_EQ(std::get<Json>(answer.value()), 42);
    } else {
      EXPECT_NE(answer.error().value.get<std::string>().find("agent exploded"), std::string::npos);
    }
  }
  EXPECT_EQ(ok, 1);
}

// The main thread gets each answer as the job made it: a JSON value stays a
// value, even a text or an object shaped like pages, and JSON text stays text.
TEST(GTaskWorker, HandsEveryKindOfAnswerBackAsTheJobMadeIt) {
  struct Case {
    const char* name;
    // made is what the job returns; wire is the envelope text the page must receive for it.
    Result<Answer, Failure> made;
    std::string wire;
  };
  // A Json value is serialised as a value even when it holds JSON-looking text, while JsonText and
  // JsonPages are spliced in as raw JSON. Json("[1,2]") stays the string "[1,2]", JsonText "[1,2]"
  // becomes the array [1,2], and pages "[1]" and "[2]" join into [1,2].
  const Case cases[] = {
      {"a value that is a JSON text", Answer(Json("[1,2]")), R"({"ok":true,"value":"[1,2]"})"},
      {"a value that is an empty text", Answer(Json("")), R"({"ok":true,"value":""})"},
      {"a value shaped like pages", Answer(Json{{"elements", 2}, {"pages", {"[1]", "[2]"}}}),
       R"({"ok":true,"value":{"elements":2,"pages":["[1]","[2]"]}})"},
      {"a text", Answer(JsonText{"[1,2]"}), R"({"ok":true,"value":[1,2]})"},
      {"a text of a quoted text", Answer(JsonText{R"("x")"}), R"({"ok":true,"value":"x"})"},
      {"pages", Answer(JsonPages{{"[1]", "[2]"}, 2}), R"({"ok":true,"value":[1,2]})"},
      {"one page", Answer(JsonPages{{"[1]"}, 1}), R"({"ok":true,"value":[1]})"},
      {"a failure", Failure::text("[1,2]"), R"({"error":"[1,2]","ok":false})"},
  };
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GTaskWorker worker;
  std::map<std::string, Result<Answer, Failure>> got;
  for (const auto& c : cases) {
    worker.spawn([made = c.made] { return made; },
                 [&got, &loop, name = c.name, count = std::size(cases)](Result<Answer, Failure> answer) {
                   got.emplace(name, std::move(answer));
                   if (got.size() == count) g_main_loop_quit(loop);
                 });
  }
  g_main_loop_run(loop);
  g_main_loop_unref(loop);

  for (const auto& c : cases) {
    auto found = got.find(c.name);
    ASSERT_NE(found, got.end()) << c.name;
    const auto& answer = found->second;
    ASSERT_EQ(answer.ok(), c.made.ok()) << c.name;
    if (answer.ok()) {
      // The answer must equal what was made, with no conversion between Json, JsonText and
      // JsonPages along the way.
      EXPECT_EQ(answer.value(), c.made.value()) << c.name;
    }
    EXPECT_EQ(envelope(answer), c.wire) << c.name;
  }
}

// What a reply holds (the page's pending call, in the window) is released on
// the main thread too, never by GLib's pool thread that drops the task last.
TEST(GTaskWorker, ReleasesEachReplyOnTheMainThread) {
  struct Held {
    std::thread::id main;
    std::atomic<int>& off_main;
    std::atomic<int>& released;
    // Each release is counted, and so is each release off the main thread. The test passes only if
    // that second count stays at zero.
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
      // Once this scope ends, the only owner of held is the reply lambda, so its destructor runs
      // wherever the worker drops the reply.
      std::shared_ptr<Held> held(new Held{std::this_thread::get_id(), off_main, released});
      worker.spawn([]() -> Result<Json, Failure> { return Json(nullptr); },
                   [held, &replies](Result<Answer, Failure>) { ++replies; });
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The default context is iterated until every Held of this round is released. The 20 s limit
    // turns a lost reply into failed counts below instead of a hang.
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
