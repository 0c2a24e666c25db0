/*
 * Maps each name the page may call to a handler. dispatch looks the name up in a fixed table,
 * wraps the reply so it fires at most once, and runs the handler; an exception it throws becomes a
 * rejection text. Each handler reads its arguments through Args and rejects a bad one before any
 * work starts. Quick handlers reply at once, and blocking ones hand a job to the worker, which
 * delivers the answer through the same reply. Rows flagged shell_operation are served only when
 * the context's config lists the name in allowed_operations, and both name lists are derived from
 * the table at compile time.
 */
#include "host/command_table.hpp"

#include "host/commands/art.hpp"
#include "host/commands/events.hpp"
#include "host/commands/updater.hpp"
#include "host/args.hpp"
#include "host/texts.hpp"
#include "text/fill.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

namespace morv {

namespace {

using Run = void (*)(const Args& args, CommandContext& context, Respond& reply);

// Runs a body that answers JSON text, whole or in pages, on the worker; the
// text leaves the table as written, so the main thread never reads it. A list
// of one page goes out as its text.
template <class Body>
void spawn_text(CommandContext& context, Body body, Respond& reply) {
  // The body runs on the worker thread, and a failed result passes its Failure through unchanged.
  context.worker.spawn(
      [body = std::move(body)]() -> Result<Answer, Failure> {
        auto text = body();
        if (!text) return std::move(text).error();
        // For a paged result, zero or one page collapses to plain JsonText: no pages become the
        // text [] and a single page is sent as that page's own text. Two or more pages stay paged.
        if constexpr (std::is_same_v<std::decay_t<decltype(text.value())>, JsonPages>) {
          auto& pages = text.value().pages;
          if (pages.size() <= 1) return Answer(JsonText{pages.empty() ? std::string("[]") : std::move(pages.front())});
        }
        return Answer(std::move(text).value());
      },
      reply);
}

struct Command {
  std::string_view name;
  Run run;
  bool shell_operation = false;  // served only when the allow-list grants it
};

void work_ids(const Args&, CommandContext& context, Respond& reply) {
  reply(commands::work_ids(context.state.store));
}

void art_read(const Args& args, CommandContext& context, Respond& reply) {
  auto sha256 = args.text("sha256");
  if (!sha256) return reply(sha256.error());
  reply(commands::art_read(sha256.value(), context.state.art));
}

void store_path(const Args&, CommandContext& context, Respond& reply) {
  reply(commands::store_path(context.state.store_path));
}

void events_load(const Args& args, CommandContext& context, Respond& reply) {
  auto work_id = args.text("workId");
  if (!work_id) return reply(work_id.error());
  // A record can run to a million events, whose reading and text take
  // seconds: the window goes on painting and answering meanwhile.
  spawn_text(context, [store = &context.state.store, work_id = std::move(work_id).value()] {
    return commands::events_load(*store, work_id);
  }, reply);
}

Result<commands::GenerateArgs, Failure> generate_args(const Args& args) {
  auto prompt = args.text("prompt");
  if (!prompt) return prompt.error();
  auto mark = args.text("mark");
  if (!mark) return mark.error();
  auto model = args.optional_text("model");
  if (!model) return model.error();
  auto refs = args.texts("refs");
  if (!refs) return refs.error();
  return commands::GenerateArgs{std::move(prompt).value(), std::move(mark).value(), std::move(model).value(),
                                std::move(refs).value()};
}

void art_generate(const Args& args, CommandContext& context, Respond& reply) {
  // Read here so that a bad call is rejected before a worker is taken.
  auto request = generate_args(args);
  if (!request) return reply(request.error());

  // The parsed request and a copy of the art paths travel with the job, so nothing from the call's
  // Args is read on the worker.
  spawn_text(context, [request = std::move(request).value(), art_paths = context.state.art] {
    return commands::art_generate(request, art_paths);
  }, reply);
}

void events_append(const Args& args, CommandContext& context, Respond& reply) {
  auto list = args.array("events");
  if (!list) return reply(list.error());
  // A list that does not convert to events is reported as an invalid "events" argument carrying
  // the converter's message.
  auto events = events_from_json(*list.value());
  if (!events) return reply(args.invalid("events", events.error().message));
  reply(commands::events_append(context.state.store, std::move(events).value()));
}

void art_available(const Args&, CommandContext& context, Respond& reply) {
  // The probe never rejects: any failure of it means "not available".
  context.worker.spawn(
      []() -> Result<Answer, Failure> {
        try {
          auto answer = commands::art_available();
          // Only a boolean or null is passed on, with null meaning the probe did not answer in
          // time; an error or any other value becomes false.
          const bool told = answer.ok() && (answer.value().is_boolean() || answer.value().is_null());
          return Answer(told ? answer.value() : Json(false));
        } catch (...) {
          return Answer(Json(false));
        }
      },
      [reply](Result<Answer, Failure> answer) {
        // A rejection from the worker itself, such as its own failure text, also becomes false, so
        // the page only ever sees true, false or null.
        reply(answer.ok() ? std::move(answer) : Result<Answer, Failure>(Answer(Json(false))));
      });
}

void events_load_context(const Args& args, CommandContext& context, Respond& reply) {
  auto work_id = args.text("workId");
  if (!work_id) return reply(work_id.error());
  auto ctx = args.text("context");
  if (!ctx) return reply(ctx.error());
  spawn_text(context, [store = &context.state.store, work_id = std::move(work_id).value(), ctx = std::move(ctx).value()] {
    return commands::events_load_context(*store, work_id, ctx);
  }, reply);
}

void app_version(const Args&, CommandContext& context, Respond& reply) {
  reply(Answer(Json(context.config->identity.version)));
}

void update_check(const Args& args, CommandContext& context, Respond& reply) {
  using commands::CheckArgs;
  // The timeout is optional and bounded to 1 ms through 600000 ms; when it is absent, CheckArgs
  // keeps its 20000 ms default.
  auto timeout = args.optional_number("timeout", CheckArgs::kMinTimeoutMs, CheckArgs::kMaxTimeoutMs);
  if (!timeout) return reply(timeout.error());
  CheckArgs request;
  if (timeout.value()) request.timeout_ms = static_cast<long>(*timeout.value());
  // The request is copied into the job, and the updater is captured by address, so it must outlive
  // the job.
  context.worker.spawn([updater = &context.state.updater, request]() -> Result<Answer, Failure> {
                         return with_failure_text(updater->check(request.timeout_ms));
                       },
                       reply);
}

void update_install(const Args& args, CommandContext& context, Respond& reply) {
  auto rid = args.integer("rid");
  if (!rid) return reply(rid.error());
  context.worker.spawn([updater = &context.state.updater, rid = rid.value()]() -> Result<Answer, Failure> {
                         return with_failure_text(updater->download_and_install(rid));
                       },
                       reply);
}

// This answers at once on the main thread with the updater's queued progress events.
void update_progress(const Args&, CommandContext& context, Respond& reply) {
  reply(Answer(context.state.updater.take_events()));
}

void update_restored(const Args&, CommandContext& context, Respond& reply) {
  reply(Answer(Json(context.state.updater.restored())));
}

void process_restart(const Args&, CommandContext& context, Respond& reply) {
  reply(with_failure_text(context.state.updater.restart()));
}

// The row count of 14 must match the rows: eight unflagged commands, then six flagged shell
// operations. find scans the rows in order.
constexpr std::array<Command, 14> kCommands{{
    {"morv_work_ids", work_ids},
    {"morv_art_read", art_read},
    {"morv_store_path", store_path},
    {"morv_events_load", events_load},
    {"morv_art_generate", art_generate},
    {"morv_events_append", events_append},
    {"morv_art_available", art_available},
    {"morv_events_load_context", events_load_context},
    {"app_version", app_version, true},
    {"plugin:updater|check", update_check, true},
    {"plugin:updater|download_and_install", update_install, true},
    {"plugin:updater|progress", update_progress, true},
    {"plugin:updater|restored", update_restored, true},
    {"plugin:process|restart", process_restart, true},
}};

// Counts the matching rows at compile time to size the array, then fills it in table order.
// names_of<true>() gives the six flagged names, beginning with "app_version".
template <bool shell>
constexpr auto names_of() {
  constexpr auto count = std::count_if(kCommands.begin(), kCommands.end(),
                                       [](const Command& c) { return c.shell_operation == shell; });
  std::array<std::string_view, count> names{};
  std::size_t at = 0;
  for (const auto& command : kCommands) {
    if (command.shell_operation == shell) names[at++] = command.name;
  }
  return names;
}

constexpr auto kCommandNames = names_of<false>();
constexpr auto kShellNames = names_of<true>();

// Only an exact name match counts. A flagged row is returned only when a config is present and its
// allow-list holds the name; otherwise the result is null, the same as for an unknown name.
const Command* find(std::string_view name, const CommandContext& context) {
  for (const auto& command : kCommands) {
    if (command.name != name) continue;
    if (!command.shell_operation) return &command;
    if (!context.config) return nullptr;
    const auto& allowed = context.config->allowed_operations;
    return std::find(allowed.begin(), allowed.end(), name) != allowed.end() ? &command : nullptr;
  }
  return nullptr;
}

}  // namespace

void dispatch(std::string_view name, const Json& args, CommandContext context, Respond reply) {
  // The reply is guarded so that an exception thrown after it was sent cannot
  // answer twice, and one thrown before it still answers.
  auto replied = std::make_shared<bool>(false);
  // The flag is shared, so every copy of once, including those captured into worker jobs, sees the
  // same state.
  Respond once = [replied, reply = std::move(reply)](Result<Answer, Failure> answer) {
    if (*replied) return;
    *replied = true;
    reply(std::move(answer));
  };
  try {
    const Command* command = find(name, context);
    // An unknown name and an operation the allow-list does not grant get the same not-found
    // rejection.
    if (!command) return once(Failure::text(not_found_text(name)));
    // The handler may answer now or leave the answer to a worker job; either way it goes through
    // once.
    command->run(Args(name, args), context, once);
  } catch (const std::exception& e) {
    once(Failure::text(text::fill(host_texts::kCommandFailedWith, {{"command", name}, {"why", e.what()}})));
  } catch (...) {
    once(Failure::text(text::fill(host_texts::kCommandFailed, {{"command", name}})));
  }
}

// Both spans view constexpr arrays with static storage, so they stay valid for the whole run.
std::span<const std::string_view> command_names() { return kCommandNames; }
std::span<const std::string_view> shell_operation_names() { return kShellNames; }

}  // namespace morv
