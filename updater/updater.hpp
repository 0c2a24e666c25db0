#pragma once
// The updater: asks the update service for a newer release, and downloads,
// verifies and installs it over the running executable. Checks and installs
// run on worker threads; their progress is queued for the page to collect.
#include "base/result.hpp"
#include "updater/install.hpp"
#include "updater/manifest.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace morv::updater {

// execv of `executable` with no arguments; the text of why it failed. When it
// fails and an install kept the program it replaced, that one is put back in
// its place and run instead.
std::string exec_program(const std::filesystem::path& executable);

struct Settings {
  std::string endpoint;  // template with {{target}}, {{arch}}, {{current_version}}
  std::string pubkey;    // Base64 of a minisign public-key file
  std::string current_version;
  std::string target = "linux";
  std::string arch = host_arch();
  std::filesystem::path executable = running_executable();  // replaced by an install
  std::uint64_t max_package_bytes = 512ull << 20;
  // Asks the application to end and run `executable` in its place once it has
  // shut down; fails with why when it will not.
  std::function<Result<void, std::string>(const std::filesystem::path&)> restart;
  std::string program = "morvelta";  // the first word of a release's trusted comment
  // How long a downloaded program may take to answer its self-check.
  std::chrono::milliseconds self_check_limit{15000};
};

class Updater {
 public:
  // Removes what an interrupted install left beside the executable.
  explicit Updater(Settings settings);

  // Null when the running version is current, else the update handle
  // {rid, version, currentVersion, date, body}; `rid` names it for the install.
  Result<Json, std::string> check(long timeout_ms);

  // Downloads the release that `rid` names, checks its signature and only then
  // installs it. Queues {"event":"Started","contentLength"?}, any number of
  // {"event":"Progress","chunkLength"} and {"event":"Finished"}. Answers null.
  Result<Json, std::string> download_and_install(std::int64_t rid);

  // The queued events since the last call, in order, neighbouring "Progress"
  // events summed into one.
  Json take_events();

  // Null once the application has been asked to restart into the executable;
  // a text when it cannot be run.
  Result<Json, std::string> restart();

  // True when this program was put back because the update it had installed
  // could not be started; only the first updater after that is told.
  bool restored() const { return restored_; }

 private:
  void queue(Json event);
  Result<void, std::string> install(const Release& release);

  Settings settings_;
  std::mutex mutex_;
  std::int64_t next_rid_ = 1;
  std::optional<std::pair<std::int64_t, Release>> kept_;
  bool installing_ = false;
  bool restored_ = false;
  std::vector<Json> events_;
};

}  // namespace morv::updater
