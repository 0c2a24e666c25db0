// The updater's operations as the page reaches them through the bridge.
#include "src/updater/operations.hpp"

#include "src/lib/bridge.hpp"
#include "src/tests/support.hpp"
#include "src/updater/tests/test_server.hpp"

namespace morv::updater {
namespace {

class UpdaterOperations : public ::testing::Test {
 protected:
  // Each test gets an Updater pointed at the local test server, with a 1024-byte package limit and
  // a restart that fails with a known text instead of replacing the process.
  void SetUp() override {
    state.manage(std::make_shared<Updater>(Settings{
        .endpoint = server.url("/api/app/update/{{target}}/{{arch}}/{{current_version}}"),
        .pubkey = config.update.pubkey,
        .current_version = "0.1.2",
        .target = "linux",
        .arch = "x86_64",
        .executable = "/nonexistent/morvelta",
        .max_package_bytes = 1024,
        .restart = [](const std::filesystem::path&) { return std::string("no exec in tests"); },
    }));
  }

  // One call through the bridge, its parsed envelope.
  Json call(const std::string& name, const Json& args = Json::object()) {
    std::string text;
    int replies = 0;
    // The bridge answers through this callback; with the inline worker, even spawned jobs answer
    // before handle returns, so exactly one reply is expected by now.
    bridge.handle(Json{{"cmd", name}, {"args", args}}.dump(), [&](std::string reply) {
      ++replies;
      text = std::move(reply);
    });
    EXPECT_EQ(replies, 1) << name;
    return Json::parse(text);
  }

  testing::TestServer server;
  AppConfig config = build_config({});
  StateRegistry state;
  morv::testing::InlineWorker worker;
  Bridge bridge{config, state, worker};
};

TEST_F(UpdaterOperations, AreOnTheAllowListBesideTheVersion) {
  for (auto name : operation_names()) {
    EXPECT_NE(std::find(config.allowed_operations.begin(), config.allowed_operations.end(), name),
              config.allowed_operations.end())
        << name;
  }
  // The allow list holds exactly one entry besides the updater and process operations.
  EXPECT_EQ(config.allowed_operations.size(), 1 + operation_names().size());
}

TEST_F(UpdaterOperations, CheckRunsOnTheWorkerAndAnswersNullWhenCurrent) {
  // The endpoint template expands with target, arch and current version to this path; a 204 answer
  // means no update is available.
  server.answer("/api/app/update/linux/x86_64/0.1.2", testing::Answer{204, "", true});
  EXPECT_EQ(call("plugin:updater|check", {{"timeout", 20000}}), (Json{{"ok", true}, {"value", nullptr}}));
  // check must go through the worker, unlike progress, which answers directly.
  EXPECT_EQ(worker.spawned, 1);
}

TEST_F(UpdaterOperations, ProgressAnswersTheQueuedEvents) {
  // Before any download has run, the event queue is empty.
  EXPECT_EQ(call("plugin:updater|progress"), (Json{{"ok", true}, {"value", Json::array()}}));
}

struct Refused {
  const char* name;
  Json args;
  const char* says;
};

class UpdaterOperationRefusals : public UpdaterOperations, public ::testing::WithParamInterface<Refused> {};

TEST_P(UpdaterOperationRefusals, AnswerWithAText) {
  auto reply = call(GetParam().name, GetParam().args);
  EXPECT_EQ(reply["ok"], false);
  ASSERT_TRUE(reply["error"].is_string()) << reply;
  EXPECT_NE(reply["error"].get<std::string>().find(GetParam().says), std::string::npos) << reply;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdaterOperationRefusals,
    ::testing::Values(Refused{"plugin:updater|check", {{"timeout", "soon"}}, "timeout"},
                      Refused{"plugin:updater|check", {{"timeout", -1}}, "timeout"},
                      Refused{"plugin:updater|download_and_install", Json::object(), "rid"},
                      Refused{"plugin:updater|download_and_install", {{"rid", 3}}, "見つかっていない"},
                      Refused{"plugin:process|restart", Json::object(), "no exec in tests"},
                      Refused{"plugin:process|exit", Json::object(), "plugin:process|exit"},
                      Refused{"plugin:updater|download", Json::object(), "plugin:updater|download"}));

TEST(UpdaterOperationsWithoutUpdater, SayThereIsNone) {
  morv::testing::InlineWorker worker;
  std::optional<Result<Json>> answer;
  EXPECT_TRUE(dispatch_operation("plugin:updater|check", Json::object(), nullptr, worker,
                                 [&](Result<Json> result) { answer = std::move(result); }));
  ASSERT_TRUE(answer && !answer->ok());
  // A command-table name is not claimed here even without an updater, and its reply is never
  // called.
  EXPECT_FALSE(dispatch_operation("morv_work_ids", Json::object(), nullptr, worker, [](Result<Json>) {}));
}

}  // namespace
}  // namespace morv::updater
