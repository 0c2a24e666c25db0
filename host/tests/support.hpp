#pragma once
// Fixtures of the host tests: a temporary directory, events in their JSON form,
// an inline worker and a one-call helper that captures the reply.
#include "host/command_table.hpp"
#include "host/envelope.hpp"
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
  void spawn(std::function<Result<Json, Failure>()> job, Reply reply) override {
    ++spawned;
    std::optional<Result<Json, Failure>> answer;
    try {
      answer = job();
    } catch (const std::exception& e) {
      answer = Result<Json, Failure>(Failure::text(e.what()));
    }
    reply(std::move(*answer));
  }
  int spawned = 0;
};

struct Call {
  int replies = 0;
  std::optional<Result<Answer, Failure>> answer;

  bool ok() const { return answer && answer->ok(); }
  // The value as the page parses it, whether it was answered as JSON or as text.
  Json value() const {
    if (const auto* text = std::get_if<JsonText>(&answer->value())) return Json::parse(text->text);
    return std::get<Json>(answer->value());
  }
  const Json& error() const { return answer->error().value; }
  // The reply text exactly as the page receives it.
  std::string reply_text() const { return envelope(*answer); }
};

// `config` grants the shell's operations on its allow-list.
inline Call call(const StateRegistry& state, Worker& worker, std::string_view name,
                 const Json& args = Json::object(), const AppConfig* config = nullptr) {
  Call result;
  dispatch(name, args, CommandContext{state, worker, config}, [&](Result<Answer, Failure> answer) {
    ++result.replies;
    result.answer = std::move(answer);
  });
  return result;
}

}  // namespace morv::testing
