/*
 * Checks an update endpoint for a newer release, keeps at most one offered release under a numeric
 * id, and installs it by downloading beside the executable, checking its signature and trusted
 * comment, and committing the staged file. check fills kept_, while download_and_install copies
 * the kept release, marks installing_ and runs install, whose HTTP callbacks queue Started and
 * Progress events for take_events to drain and merge. kept_, next_rid_, installing_ and events_
 * are only touched under mutex_. exec_program falls back to the previous executable when the new
 * one cannot run, leaving a marker that the next Updater's constructor turns into restored_.
 */
#include "updater/updater.hpp"

#include "text/fill.hpp"
#include "updater/http.hpp"
#include "updater/texts.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morv::updater {

namespace {

// 1 << 20 is 1,048,576 bytes; a manifest body that would grow past it stops the fetch.
constexpr std::size_t kMaxManifestBytes = 1 << 20;

// Resets the install flag however the install ends.
struct InstallingFlag {
  std::mutex& mutex;
  bool& flag;
  // Locks the same mutex that download_and_install set the flag under, so a concurrent call sees
  // the flag either fully set or cleared.
  ~InstallingFlag() {
    std::lock_guard lock(mutex);
    flag = false;
  }
};

}  // namespace

Updater::Updater(Settings settings) : settings_(std::move(settings)) {
  // With no executable path there is nothing to clean up; install and restart refuse later with
  // kNoExecutable.
  if (!settings_.executable.empty()) {
    remove_staged_leftovers(settings_.executable);
    // This program has started, so the one an install replaced is no longer needed.
    std::error_code ignored;
    std::filesystem::remove(previous_executable(settings_.executable), ignored);
    // True only when the marker existed and was removed here, so any Updater made after this one
    // finds no marker and reports false.
    restored_ = std::filesystem::remove(restored_marker(settings_.executable), ignored);
  }
}

Result<Json, std::string> Updater::check(long timeout_ms) {
  auto url = endpoint_url(settings_.endpoint, settings_.target, settings_.arch, settings_.current_version);
  std::string body;
  bool too_big = false;
  // Returning false stops the transfer; `!(too_big = true)` sets the flag and yields false in one
  // step. With 1,048,000 bytes held and a 1,000-byte chunk, 1,049,000 exceeds 1,048,576, so the
  // chunk is not appended and the fetch stops.
  HttpOptions options{.timeout_ms = timeout_ms, .on_start = {}, .on_bytes = [&](std::span<const std::uint8_t> bytes) {
                        if (body.size() + bytes.size() > kMaxManifestBytes) return !(too_big = true);
                        body.append(bytes.begin(), bytes.end());
                        return true;
                      }};
  auto status = http_get(url, options);
  // Checked before the status, because a transfer stopped by the callback may also report an error
  // whose text would hide the size limit.
  if (too_big) return std::string(updater_texts::kManifestTooBig);
  if (!status) return status.error();
  // 204 means no update: the kept release is dropped so a handle from an earlier check can no
  // longer be installed.
  if (status.value() == 204) {
    std::lock_guard lock(mutex_);
    kept_.reset();
    return Json(nullptr);
  }
  if (status.value() != 200) {
    return text::fill(updater_texts::kHttpStatus, {{"url", url}, {"status", status.value()}});
  }
  auto manifest = read_manifest(body, settings_.current_version);
  if (!manifest) return manifest.error();

  auto& release = manifest.value();
  std::lock_guard lock(mutex_);
  // Every successful check replaces what was kept, so only the rid from the latest check that
  // found a release is installable.
  kept_.reset();
  if (!release) return Json(nullptr);
  // Ids start at 1 and only grow within this Updater, so an old handle never matches a newer kept
  // release.
  auto rid = next_rid_++;
  Json handle{{"rid", rid},
              {"version", release->version},
              {"currentVersion", settings_.current_version},
              {"date", release->date ? Json(*release->date) : Json(nullptr)},
              {"body", release->notes ? Json(*release->notes) : Json(nullptr)}};
  kept_.emplace(rid, std::move(*release));
  return handle;
}

Result<Json, std::string> Updater::download_and_install(std::int64_t rid) {
  Release release;
  {
    std::lock_guard lock(mutex_);
    // The test and the set happen under one lock, so two concurrent installs cannot both pass the
    // installing_ check.
    if (!kept_ || kept_->first != rid) return std::string(updater_texts::kNotFound);
    if (installing_) return std::string(updater_texts::kAlreadyInstalling);
    installing_ = true;
    // Copied so install runs without holding mutex_; a check during the install may reset kept_
    // without touching this release.
    release = kept_->second;
    // Events left from an earlier install are dropped, so take_events after this point sees only
    // this install's events.
    events_.clear();
  }
  // Declared before the lock taken at the end, so that lock is released first; its destructor then
  // relocks mutex_ and clears installing_ on every return, error ones included.
  InstallingFlag flag{mutex_, installing_};
  if (auto installed = install(release); !installed) return installed.error();
  queue(Json{{"event", "Finished"}});
  std::lock_guard lock(mutex_);
  // Only the installed rid is dropped; a newer release kept by a check that ran meanwhile stays.
  if (kept_ && kept_->first == rid) kept_.reset();
  return Json(nullptr);
}

Result<void, std::string> Updater::install(const Release& release) {
  // Both are read before a byte is fetched: a bad key or signature file stops here.
  auto key = parse_public_key(settings_.pubkey);
  if (!key) return text::fill(updater_texts::kBuiltIn, {{"problem", key.error()}});
  auto signature = parse_signature(release.signature);
  if (!signature) return signature.error();
  if (settings_.executable.empty()) return std::string(updater_texts::kNoExecutable);
  // A genuine signature of another program, version or machine must not pass:
  // an old release offered as new would otherwise be installed.
  auto& signed_by = signature.value();
  if (auto comment = verify_trusted_comment(key.value(), signed_by); !comment) return comment;
  auto expected = release_comment(settings_.program, release.version, settings_.target, settings_.arch);
  if (signed_by.trusted_comment != expected) {
    return text::fill(updater_texts::kOtherRelease, {{"signed", signed_by.trusted_comment}, {"offered", expected}});
  }
  // An unparsable version (no value), the same version (0) or an older one (negative) are all
  // refused as not newer.
  auto order = compare_versions(release.version, settings_.current_version);
  if (!order || *order <= 0) return text::fill(updater_texts::kNotNewer, {{"version", release.version}});

  auto staged = StagedFile::beside(settings_.executable);
  if (!staged) return staged.error();
  auto& file = *staged.value();

  // Fed each chunk right after it is written, so the digest covers exactly the bytes in the staged
  // file, in order.
  Prehash digest;
  std::uint64_t received = 0;
  std::string stop_reason;
  HttpOptions options{
      .timeout_ms = 0,
      .on_start = [&](std::optional<std::uint64_t> length) {
        Json started{{"event", "Started"}};
        if (length) started["contentLength"] = *length;
        queue(std::move(started));
      },
      .on_bytes = [&](std::span<const std::uint8_t> bytes) {
        received += bytes.size();
        // Counted before writing, so a chunk that crosses the limit is never written. The default
        // limit is 512 << 20 = 536,870,912 bytes.
        if (received > settings_.max_package_bytes) {
          stop_reason = text::fill(updater_texts::kPackageTooBig, {{"limit", settings_.max_package_bytes}});
          return false;
        }
        if (auto written = file.write(bytes); !written) {
          stop_reason = written.error();
          return false;
        }
        digest.update(bytes);
        queue(Json{{"event", "Progress"}, {"chunkLength", bytes.size()}});
        return true;
      }};
  auto status = http_get(release.url, options);
  // A stop from on_bytes ends the transfer early; its reason is reported ahead of whatever status
  // that early end produced.
  if (!stop_reason.empty()) return stop_reason;
  if (!status) return status.error();
  if (status.value() != 200) {
    return text::fill(updater_texts::kHttpStatus, {{"url", release.url}, {"status", status.value()}});
  }
  if (received == 0) return std::string(updater_texts::kEmptyPackage);

  // The signature is checked over the digest of all received bytes before the staged file is
  // inspected or started.
  if (auto verified = verify(key.value(), signed_by, digest.finish()); !verified) return verified;
  if (auto runs = file.check_runs_here(); !runs) return runs;
  // A program that cannot start here would be restarted into and never come
  // back: it is tried once, and only one that answers replaces this one.
  if (auto starts = file.check_starts(settings_.self_check_limit); !starts) return starts;
  return file.commit();
}

void Updater::queue(Json event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

Json Updater::take_events() {
  std::vector<Json> events;
  {
    std::lock_guard lock(mutex_);
    // Swapping leaves events_ empty and lets the merging below run without the lock.
    events.swap(events_);
  }
  Json out = Json::array();
  for (auto& event : events) {
    bool progress = event["event"] == "Progress";
    // Only neighbouring Progress events merge: Started, Progress 100, Progress 50, Finished
    // becomes Started, Progress 150, Finished.
    if (progress && !out.empty() && out.back()["event"] == "Progress") {
      out.back()["chunkLength"] = out.back()["chunkLength"].get<std::uint64_t>() + event["chunkLength"].get<std::uint64_t>();
    } else {
      out.push_back(std::move(event));
    }
  }
  return out;
}

Result<Json, std::string> Updater::restart() {
  const auto& executable = settings_.executable;
  if (executable.empty()) return std::string(updater_texts::kNoExecutable);
  // Refused while the page can still be told; once the application ends, nobody can.
  if (access(executable.c_str(), X_OK) != 0) {
    return text::fill(updater_texts::kCannotRestartAt,
                      {{"path", executable.string()}, {"why", std::strerror(errno)}});
  }
  // Without a restart callback nothing can end the application, so the request is refused rather
  // than ignored.
  if (!settings_.restart) return std::string(updater_texts::kNoRestart);
  if (auto asked = settings_.restart(executable); !asked) {
    return text::fill(updater_texts::kCannotRestart, {{"why", asked.error()}});
  }
  return Json(nullptr);
}

std::string exec_program(const std::filesystem::path& executable) {
  std::string path = executable.string();
  char* argv[] = {path.data(), nullptr};
  // execv returns only on failure; errno is saved at once because the calls below overwrite it.
  execv(path.c_str(), argv);
  std::string why = std::strerror(errno);
  // The installed program cannot run here: put the one it replaced back and
  // run that, so that there is always a program to start.
  const auto previous = previous_executable(executable);
  // No kept previous program: only the first failure is reported.
  if (access(previous.c_str(), F_OK) != 0) return why;
  if (rename(previous.c_str(), path.c_str()) != 0) {
    return text::fill(updater_texts::kNotPutBack, {{"why", why}, {"also", std::strerror(errno)}});
  }
  // The program put back tells the author that the update did not start.
  const int marker = open(restored_marker(executable).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The marker only needs to exist; a failure to create it is not reported.
  if (marker >= 0) close(marker);
  execv(path.c_str(), argv);
  // Reached only when the program put back could not be started either.
  return text::fill(updater_texts::kPutBackNotStarted, {{"why", why}, {"also", std::strerror(errno)}});
}

}  // namespace morv::updater
