/*
 * Maps each page command name to a function that fetches the state records it needs, checks its
 * arguments and replies. The art generation and availability commands are handed to the worker and
 * reply later on the main thread. dispatch_command looks up the entry by exact name and wraps the
 * reply so it fires at most once. It also turns any exception from a command into a failure text.
 */
#include "src/lib/command_table.hpp"

#include "src/commands/art.hpp"
#include "src/commands/events.hpp"
#include "src/lib/args.hpp"

#include <array>
#include <exception>
#include <string>

namespace morv {

namespace {

// The state record a command takes, or the rejection naming it.
template <class T>
Result<T*> need(const CommandContext& context, std::string_view command, std::string_view state) {
  // A record the registry does not hold becomes a failure naming the command and the missing
  // record.
  if (T* value = context.state.find<T>()) return value;
  return Failure::text(missing_state_text(command, state));
}

using Run = void (*)(std::string_view name, const Json& args, CommandContext& context, Respond& reply);

// The run function is passed the command's own name so that its rejections can name it.
struct Command {
  std::string_view name;
  Run run;
};

void work_ids(std::string_view name, const Json&, CommandContext& context, Respond& reply) {
  auto store = need<SqliteEventStore>(context, name, "store");
  if (!store) return reply(store.failure());
  reply(commands::work_ids(*store.value()));
}

void art_read(std::string_view name, const Json& args, CommandContext& context, Respond& reply) {
  auto paths = need<ArtPaths>(context, name, "paths");
  if (!paths) return reply(paths.failure());
  // Validated with Args so a bad call gets Args's rejection text; commands::art_read then reads
  // the key again itself.
  if (auto sha256 = Args(name, args).text("sha256"); !sha256) return reply(sha256.failure());
  reply(commands::art_read(args, *paths.value()));
}

void store_path(std::string_view name, const Json&, CommandContext& context, Respond& reply) {
  auto path = need<StorePath>(context, name, "path");
  if (!path) return reply(path.failure());
  reply(commands::store_path(*path.value()));
}

void events_load(std::string_view name, const Json& args, CommandContext& context, Respond& reply) {
  auto store = need<SqliteEventStore>(context, name, "store");
  if (!store) return reply(store.failure());
  auto work_id = Args(name, args).text("workId");
  if (!work_id) return reply(work_id.failure());
  reply(commands::events_load(*store.value(), work_id.value()));
}

void art_generate(std::string_view name, const Json& args, CommandContext& context, Respond& reply) {
  auto paths = need<ArtPaths>(context, name, "paths");
  if (!paths) return reply(paths.failure());
  // Checked here so that a bad call is rejected before a worker is taken.
  Args read(name, args);
  if (auto prompt = read.text("prompt"); !prompt) return reply(prompt.failure());
  if (auto mark = read.text("mark"); !mark) return reply(mark.failure());
  if (auto model = read.optional_text("model"); !model) return reply(model.failure());
  if (auto refs = read.texts("refs"); !refs) return reply(refs.failure());

  // The worker carries JSON values, so the outcome's text crosses back inside a
  // JSON string and leaves the table as written.
  context.worker.spawn(
      [args, art_paths = *paths.value()]() -> Result<Json> {
        // `args` and the paths are captured as copies because the job runs on a worker thread
        // after this function has returned.
        auto outcome = commands::art_generate(args, art_paths);
        if (!outcome) return outcome.failure();
        // The text is wrapped in a JSON string so the worker's Result<Json> can carry it back.
        return Json(std::move(outcome.value().text));
      },
      [reply](Result<Json> answer) {
        // A string answer is unwrapped into JsonText again; a failure passes through unchanged,
        // widened to Result<Answer>.
        if (answer.ok() && answer.value().is_string()) {
          return reply(Answer(JsonText{std::move(answer.value().get_ref<std::string&>())}));
        }
        reply(std::move(answer));
      });
}

void events_append(std::string_view name, const Json& args, CommandContext& context, Respond& reply) {
  auto store = need<SqliteEventStore>(context, name, "store");
  if (!store) return reply(store.failure());
  Args read(name, args);
  auto list = read.array("events");
  if (!list) return reply(list.failure());
  auto events = events_from_json(list.value());
  // A conversion failure is reported as an invalid "events" argument carrying the converter's own
  // message.
  if (!events) return reply(read.invalid("events", events.error().message));
  reply(commands::events_append(*store.value(), std::move(events).value()));
}

void art_available(std::string_view, const Json&, CommandContext& context, Respond& reply) {
  // The probe never rejects: any failure of it means "not available".
  context.worker.spawn(
      []() -> Result<Json> {
        try {
          auto answer = commands::art_available(Json::object());
          // A failed answer, or one that is not a boolean, becomes false.
          return answer.ok() && answer.value().is_boolean() ? answer.value() : Json(false);
        } catch (...) {
          return Json(false);
        }
      },
      [reply](Result<Json> answer) {
        // A failure delivered by the worker, such as a job exception it converted into a rejection
        // text, is also turned into false.
        reply(answer.ok() ? std::move(answer) : Result<Json>(Json(false)));
      });
}

void events_load_context(std::string_view name, const Json& args, CommandContext& context,
                         Respond& reply) {
  auto store = need<SqliteEventStore>(context, name, "store");
  if (!store) return reply(store.failure());
  Args read(name, args);
  auto work_id = read.text("workId");
  if (!work_id) return reply(work_id.failure());
  auto ctx = read.text("context");
  if (!ctx) return reply(ctx.failure());
  reply(commands::events_load_context(*store.value(), work_id.value(), ctx.value()));
}

constexpr std::array<Command, 8> kCommands{{
    {"morv_work_ids", work_ids},
    {"morv_art_read", art_read},
    {"morv_store_path", store_path},
    {"morv_events_load", events_load},
    {"morv_art_generate", art_generate},
    {"morv_events_append", events_append},
    {"morv_art_available", art_available},
    {"morv_events_load_context", events_load_context},
}};

// Built at compile time from the table, so command_names lists exactly these names in table order
// with no second list to keep in step.
constexpr auto kNames = [] {
  std::array<std::string_view, kCommands.size()> names{};
  for (std::size_t i = 0; i < kCommands.size(); ++i) names[i] = kCommands[i].name;
  return names;
}();

}  // namespace

bool dispatch_command(std::string_view name, const Json& args, CommandContext context, Respond reply) {
  const Command* command = nullptr;
  // Linear scan with exact comparison; the loop does not stop at a match, so if a name appeared
  // twice the later entry would win.
  for (const auto& candidate : kCommands) {
    if (candidate.name == name) command = &candidate;
  }
  if (!command) return false;

  // The reply is guarded so that an exception thrown after it was sent cannot
  // answer twice, and one thrown before it still answers.
  auto replied = std::make_shared<bool>(false);
  // The flag lives in a shared_ptr so every copy of `once`, including those captured into worker
  // replies, shares one flag.
  Respond once = [replied, reply = std::move(reply)](Result<Answer> answer) {
    if (*replied) return;
    *replied = true;
    reply(std::move(answer));
  };
  try {
    command->run(name, args, context, once);
  } catch (const std::exception& e) {
    once(Failure::text(std::string(name) + " が失敗した: " + e.what()));
  } catch (...) {
    once(Failure::text(std::string(name) + " が失敗した"));
  }
  // True whenever the name matched, even if the command threw; in that case the reply has already
  // received the failure.
  return true;
}

std::span<const std::string_view> command_names() { return kNames; }

}  // namespace morv
