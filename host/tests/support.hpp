#pragma once
// Fixtures of the host tests: a temporary directory, events in their JSON form,
// an inline worker and a one-call helper that captures the reply.
#include "host/command_table.hpp"
#include "host/answer_pages.hpp"
#include "host/envelope.hpp"
#include "host/state.hpp"
#include "testing/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace morv::testing {

// An updater whose program is a name in `dir` and that reaches no service.
inline updater::Settings quiet_updater(const std::filesystem::path& dir) {
  return updater::Settings{.endpoint = "http://127.0.0.1:9/{{target}}",
                           .pubkey = "",
                           .current_version = "0.1.2",
                           .executable = dir / "morvelta",
                           .restart = {}};
}

// The host's state on a fresh store in `dir`, its art places beside it.
inline std::unique_ptr<HostState> open_state(const std::filesystem::path& dir, updater::Settings update) {
  const auto db_path = dir / "events.sqlite3";
  auto store = SqliteEventStore::open(db_path.string());
  if (!store) throw std::runtime_error("the test store does not open");
  return std::make_unique<HostState>(std::move(store).value(), StorePath{db_path},
                                     ArtPaths{dir / "art", dir / "sessions", dir / "work"}, std::move(update));
}

inline std::unique_ptr<HostState> open_state(const std::filesystem::path& dir) {
  return open_state(dir, quiet_updater(dir));
}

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
  void spawn(std::function<Result<Answer, Failure>()> job, Respond reply) override {
    ++spawned;
    std::optional<Result<Answer, Failure>> answer;
    try {
      answer = job();
    } catch (const std::exception& e) {
      answer = Result<Answer, Failure>(Failure::text(e.what()));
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
    if (const auto* paged = std::get_if<JsonPages>(&answer->value())) return Json::parse(joined_pages(paged->pages));
    return std::get<Json>(answer->value());
  }
  const Json& error() const { return answer->error().value; }
  // The reply text exactly as the page receives it.
  std::string reply_text() const { return envelope(*answer); }
};

// `config` grants the shell's operations on its allow-list.
inline Call call(HostState& state, Worker& worker, std::string_view name,
                 const Json& args = Json::object(), const AppConfig* config = nullptr) {
  Call result;
  dispatch(name, args, CommandContext{state, worker, config}, [&](Result<Answer, Failure> answer) {
    ++result.replies;
    result.answer = std::move(answer);
  });
  return result;
}

}  // namespace morv::testing
