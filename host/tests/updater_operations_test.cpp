// The updater's operations as the page reaches them through the bridge.
#include "host/bridge.hpp"
#include "host/tests/support.hpp"
#include "updater/updater.hpp"
#include "testing/files.hpp"
#include "testing/temp_dir.hpp"
#include "testing/test_server.hpp"

#include <algorithm>

namespace morv::updater {
namespace {

class UpdaterOperations : public ::testing::Test {
 protected:

  // One call through the bridge, its parsed envelope.
  Json call(const std::string& name, const Json& args = Json::object()) {
    std::string text;
    int replies = 0;
    // handle takes the raw message text and answers through the callback. Counting the replies
    // catches a command that answers twice or never.
    bridge.handle(Json{{"cmd", name}, {"args", args}}.dump(), [&](std::string reply) {
      ++replies;
      text = std::move(reply);
    });
    EXPECT_EQ(replies, 1) << name;
    return Json::parse(text);
  }

  // Members are initialised in declaration order. server and config must come before state, whose
  // settings read server.url and config's key, and state and worker must come before bridge, which
  // binds to them.
  testing::TestServer server;
  AppConfig config = build_config({});
  morv::testing::TempDir dir;
  std::unique_ptr<HostState> state = morv::testing::open_state(
      dir.path(), Settings{
                      .endpoint = server.url("/api/app/update/{{target}}/{{arch}}/{{current_version}}"),
                      .pubkey = config.update.pubkey,
                      .current_version = "0.1.2",
                      .target = "linux",
                      .arch = "x86_64",
                      .executable = "/nonexistent/morvelta",
                      .max_package_bytes = 1024,
                      .restart = [](const std::filesystem::path&) {
                        return Result<void, std::string>("no exec in tests");
                      },
                  });
  morv::testing::InlineWorker worker;
  Bridge bridge{config, *state, worker};
};

TEST_F(UpdaterOperations, AreOnTheAllowListBesideTheVersion) {
  // The table's operations are compared in their exact order.
  const auto names = shell_operation_names();
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
            (std::vector<std::string>{"app_version", "plugin:updater|check", "plugin:updater|download_and_install",
                                      "plugin:updater|progress", "plugin:updater|restored",
                                      "plugin:process|restart"}));
  // The allow-list is written out in the configuration: every operation of the
  // table must be on it, or the page could never reach that one.
  for (auto name : names) {
    EXPECT_NE(std::find(config.allowed_operations.begin(), config.allowed_operations.end(), name),
              config.allowed_operations.end())
        << name;
  }
  // With every name found by the loop above, equal sizes leave no room on the allow-list for
  // operations the table lacks.
  EXPECT_EQ(config.allowed_operations.size(), names.size());
}

TEST_F(UpdaterOperations, CheckRunsOnTheWorkerAndAnswersNullWhenCurrent) {
  // A 204 from the test server means no update, which check answers as null.
  server.answer("/api/app/update/linux/x86_64/0.1.2", testing::Answer{204, "", true});
  EXPECT_EQ(call("plugin:updater|check", {{"timeout", 20000}}), (Json{{"ok", true}, {"value", nullptr}}));
  // One spawn shows that check ran through the worker, not inline in the bridge.
  EXPECT_EQ(worker.spawned, 1);
}

TEST_F(UpdaterOperations, ProgressAnswersTheQueuedEvents) {
  // Nothing has been queued yet, so the queue comes back as an empty array.
  EXPECT_EQ(call("plugin:updater|progress"), (Json{{"ok", true}, {"value", Json::array()}}));
}

TEST_F(UpdaterOperations, RestoredIsFalseOnAnOrdinaryStart) {
  // No marker lies beside the program, so restored is false.
  EXPECT_EQ(call("plugin:updater|restored"), (Json{{"ok", true}, {"value", false}}));
}

// The restart left word beside the program that it had to put it back.
TEST(UpdaterOperationsAfterAnUndoneUpdate, SayTheProgramWasPutBack) {
  morv::testing::TempDir folder;
  const auto program = folder.path() / "morvelta";
  // restored_marker names a file beside the program. Its mere existence, even empty, makes
  // restored answer true.
  morv::testing::write_file(restored_marker(program), "");
  AppConfig config = build_config({});
  auto state = morv::testing::open_state(
      folder.path(),
      Settings{.endpoint = "", .pubkey = "", .current_version = "0.1.2", .executable = program, .restart = {}});
  morv::testing::InlineWorker worker;
  // The config is passed so that the allow-listed operation is granted through the helper call.
  auto result = morv::testing::call(*state, worker, "plugin:updater|restored", Json::object(), &config);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), true);
}

struct Refused {
  const char* name;
  const char* command;
  Json args;
  const char* says;
};
// The case prints as its name, so a failure names the row instead of dumping its bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

// Each refusal runs against the same fixture's bridge, server and worker.
class UpdaterOperationRefusals : public UpdaterOperations, public ::testing::WithParamInterface<Refused> {};

TEST_P(UpdaterOperationRefusals, AnswerWithAText) {
  auto reply = call(GetParam().command, GetParam().args);
  EXPECT_EQ(reply["ok"], false);
  ASSERT_TRUE(reply["error"].is_string()) << reply;
  // Only a fragment of the error is checked, such as "timeout" for a bad timeout or the missing
  // program's path for a failed restart.
  EXPECT_NE(reply["error"].get<std::string>().find(GetParam().says), std::string::npos) << reply;
}

// A timeout is accepted only as a number from 1 up to 600000 ms. download_and_install needs the
// rid of an update that was found. exit and a lone download are not in the table, so they are
// refused with their own name.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdaterOperationRefusals,
    ::testing::Values(
        Refused{"TimeoutNotANumber", "plugin:updater|check", {{"timeout", "soon"}}, "timeout"},
        Refused{"TimeoutNegative", "plugin:updater|check", {{"timeout", -1}}, "timeout"},
        // Below 1 ms curl would wait without limit; past the range a conversion overflows.
        Refused{"TimeoutBelowAMillisecond", "plugin:updater|check", {{"timeout", 0.5}}, "timeout"},
        Refused{"TimeoutZero", "plugin:updater|check", {{"timeout", 0}}, "timeout"},
        Refused{"TimeoutPastTenMinutes", "plugin:updater|check", {{"timeout", 600001}}, "timeout"},
        Refused{"TimeoutPastTheRange", "plugin:updater|check", {{"timeout", 1e300}}, "timeout"},
        Refused{"InstallWithoutRid", "plugin:updater|download_and_install", Json::object(), "rid"},
        Refused{"InstallOfNoFoundUpdate", "plugin:updater|download_and_install", {{"rid", 3}}, "見つかっていない"},
        Refused{"RestartIntoAMissingProgram", "plugin:process|restart", Json::object(), "/nonexistent/morvelta"},
        Refused{"ExitIsNotOffered", "plugin:process|exit", Json::object(), "plugin:process|exit"},
        Refused{"DownloadAloneIsNotOffered", "plugin:updater|download", Json::object(), "plugin:updater|download"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(UpdaterOperations, TimeoutsWithinTheRangeReachTheWorker) {
  server.answer("/api/app/update/linux/x86_64/0.1.2", testing::Answer{204, "", true});
  // The shortest may run out on the way; what matters is that the argument passed.
  for (const Json& timeout : {Json(1), Json(2.5), Json(600000), Json(nullptr)}) {
    // A null timeout is accepted as well as the numbers at both ends of the range. A reply without
    // the refusal text shows the argument passed.
    auto reply = call("plugin:updater|check", {{"timeout", timeout}});
    EXPECT_EQ(reply.dump().find("引数"), std::string::npos) << timeout << " " << reply;
  }
  // Four spawns show that each call reached the worker, even the shortest.
  EXPECT_EQ(worker.spawned, 4);
}

}  // namespace
}  // namespace morv::updater
