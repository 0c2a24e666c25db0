// Fuzz: every message the page could post, however broken or deep, gets
// exactly one reply, and that reply is the envelope the page parses.
#include "host/bridge.hpp"
#include "host/places.hpp"
#include "host/state.hpp"
#include "store/sqlite_event_store.hpp"
#include "testing/fuzz.hpp"
#include "testing/temp_dir.hpp"

namespace {

using namespace morv;

// Jobs are not run: the art run and the network are not what is fuzzed here.
class RefusingWorker final : public Worker {
 public:
  // Replies at once with a failure, so every command that spawns a job still gives exactly one
  // reply without running anything.
  void spawn(std::function<Result<Answer, Failure>()>, Respond reply) override { reply(Failure::text("no worker")); }
};

// An envelope is an object with exactly two keys: a boolean "ok", plus "value" when it is true or
// "error" when it is false. Text that fails to parse is returned as discarded by the non-throwing
// parse, which is not an object, so it fails.
bool is_envelope(const std::string& text) {
  const Json reply = Json::parse(text, nullptr, false);
  if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) return false;
  return reply.size() == 2 && reply.contains(reply["ok"].get<bool>() ? "value" : "error");
}

}  // namespace

int main(int argc, char** argv) {
  morv::testing::TempDir dir;
  auto store = SqliteEventStore::open((dir.path() / "events.sqlite3").string());
  if (!store) return 1;
  // The store and every path live in a temporary directory, so each run starts from an empty
  // store.
  HostState state(std::move(store).value(), StorePath{dir.path() / "events.sqlite3"},
                  ArtPaths{dir.path() / "art", dir.path() / "sessions", dir.path() / "work"},
                  updater::Settings{.endpoint = "http://127.0.0.1:9/", .pubkey = "", .current_version = "0.1.2",
                                    .executable = dir.path() / "morvelta", .restart = {}});
  const AppConfig config = build_config({});
  RefusingWorker worker;
  Bridge bridge(config, state, worker);

  // Seeds for the fuzzer: one message for each command family, plus one whose arguments are deeply
  // nested arrays.
  const std::vector<std::string> corpus{
      R"({"cmd":"morv_events_append","args":{"events":[{"id":"0193f0a0-0000-7000-8000-000000000001",)"
      R"("workId":"w1","context":"check","type":"issue_dismissed","schemaVersion":1,)"
      R"("at":"2026-12-16T10:00:00.000Z","actor":{"kind":"ai","model":"m"},"payload":{"pageNo":1}}]}})",
      R"({"cmd":"morv_events_load_context","args":{"workId":"w1","context":"check"}})",
      R"({"cmd":"morv_art_generate","args":{"prompt":"p","mark":"m","model":null,"refs":["a"]}})",
      R"({"cmd":"morv_art_read","args":{"sha256":"00"}})",
      R"({"cmd":"plugin:updater|check","args":{"timeout":20000}})",
      R"({"cmd":"plugin:updater|download_and_install","args":{"rid":1}})",
      R"({"cmd":"app_version"})",
      R"({"cmd":"morv_work_ids","args":{"a":[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]}})",
  };
  // The reply count is read right after handle returns, so a reply must come during the call. An
  // input passes only when exactly one reply came and it is an envelope, so a second reply also
  // fails the check.
  return morv::testing::fuzz_main(argc, argv, corpus, 20000, [&](const std::string& message) {
    int replies = 0;
    bool envelope = true;
    bridge.handle(message, [&](std::string reply) {
      ++replies;
      envelope = envelope && is_envelope(reply);
    });
    return replies == 1 && envelope;
  });
}
