/*
 * Routes the page's updater and process operations to an Updater. dispatch_operation claims only
 * the four names in kNames and checks and converts their arguments. It runs check and
 * download_and_install as jobs on the worker, and answers progress and restart at once on the
 * calling thread. Every name it claims gets exactly one reply, given either directly or through
 * the job.
 */
#include "src/updater/operations.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace morv::updater {

namespace {

constexpr std::array<std::string_view, 4> kNames{
    "plugin:updater|check",
    "plugin:updater|download_and_install",
    "plugin:updater|progress",
    "plugin:process|restart",
};

constexpr long kDefaultTimeoutMs = 20000;

Failure bad_argument(std::string_view name, std::string_view key, std::string_view why) {
  return Failure::text(std::string(name) + " の引数 " + std::string(key) + " が" + std::string(why));
}

}  // namespace

std::span<const std::string_view> operation_names() { return kNames; }

bool dispatch_operation(std::string_view name, const Json& args, Updater* updater, Worker& worker,
                        const Reply& reply) {
  // Returning false lets the caller try its other tables.
  if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return false;
  if (!updater) {
    reply(Failure::text("更新の仕組みが用意されていない"));
    // The name is still claimed, so the caller does not report it as unknown.
    return true;
  }

  if (name == "plugin:updater|check") {
    long timeout = kDefaultTimeoutMs;
    // A missing timeout and a null one both mean the 20000 ms default.
    if (args.contains("timeout") && !args["timeout"].is_null()) {
      if (!args["timeout"].is_number() || args["timeout"].get<double>() <= 0) {
        reply(bad_argument(name, "timeout", "正の数でない"));
        return true;
      }
      // Fractions are cut off: 1500.7 becomes 1500.
      timeout = static_cast<long>(args["timeout"].get<double>());
    }
    worker.spawn([updater, timeout] { return updater->check(timeout); }, reply);
  } else if (name == "plugin:updater|download_and_install") {
    // is_number_integer refuses a floating value such as 3.0 as well as a missing rid.
    if (!args.contains("rid") || !args["rid"].is_number_integer()) {
      reply(bad_argument(name, "rid", "整数でない"));
      return true;
    }
    auto rid = args["rid"].get<std::int64_t>();
    worker.spawn([updater, rid] { return updater->download_and_install(rid); }, reply);
  } else if (name == "plugin:updater|progress") {
    reply(updater->take_events());
  } else {
    reply(updater->restart());
  }
  return true;
}

}  // namespace morv::updater
