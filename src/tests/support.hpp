#pragma once
// Fixtures of the host tests: a temporary directory, events in their JSON form,
// an inline worker and a one-call helper that captures the reply.
#include "src/lib/command_table.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace morv::testing {

inline Json event_json(const std::string& id, const std::string& work_id = "w1",
                       const std::string& context = "check") {
  return Json{{"id", id},
              {"workId", work_id},
              {"context", context},
              {"type", "issue_dismissed"},
              {"schemaVersion", 1},
              {"at", "2026-12-16T10:00:00.000Z"},
              {"actor", {{"kind", "user"}}},
              {"payload", {{"pageNo", 1}}}};
}

// Runs jobs at once on the calling thread and counts them.
class InlineWorker final : public Worker {
 public:
  void spawn(std::function<Result<Json>()> job, Reply reply) override {
    ++spawned;
    std::optional<Result<Json>> answer;
    try {
      answer = job();
    } catch (const std::exception& e) {
      answer = Result<Json>(Failure::text(e.what()));
    }
    reply(std::move(*answer));
  }
  int spawned = 0;
};

struct Call {
  bool handled = false;
  int replies = 0;
  std::optional<Result<Json>> answer;

  bool ok() const { return answer && answer->ok(); }
  const Json& value() const { return answer->value(); }
  const Json& error() const { return answer->failure().value; }
};

inline Call call(const StateRegistry& state, Worker& worker, std::string_view name,
                 const Json& args = Json::object()) {
  Call result;
  result.handled = dispatch_command(name, args, CommandContext{state, worker}, [&](Result<Json> answer) {
    ++result.replies;
    result.answer = std::move(answer);
  });
  return result;
}

}  // namespace morv::testing
