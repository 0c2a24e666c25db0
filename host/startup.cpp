/*
 * Runs build_config on a new pthread with a set stack size and name, then joins it. Any exception
 * from the build is caught on that thread and becomes a failure text with kConfigBuildStatus. A
 * thread that cannot start gives kThreadStartStatus.
 */
#include "host/startup.hpp"

#include "host/texts.hpp"
#include "text/fill.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>

namespace morv {

namespace {

struct ThreadJob {
  AssetTable assets;
  std::optional<AppConfig> config;
  std::string error;
};

void* build_job(void* raw) {
  auto* job = static_cast<ThreadJob*>(raw);
  pthread_setname_np(pthread_self(), kConfigThreadName);
  try {
    job->config = build_config(job->assets);
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = host_texts::kUnknownFailure;
  }
  return nullptr;
}

}  // namespace

Result<AppConfig, StartError> build_config_on_thread(AssetTable assets) {
  ThreadJob job{.assets = assets, .config = std::nullopt, .error = {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kConfigStackBytes);
  pthread_t thread;
  int started = pthread_create(&thread, &attr, build_job, &job);
  pthread_attr_destroy(&attr);
  // pthread_create returns the error number itself instead of setting errno, so that number goes
  // straight to strerror.
  if (started != 0) {
    return StartError{text::fill(host_texts::kNoThread, {{"why", std::strerror(started)}}), kThreadStartStatus};
  }
  pthread_join(thread, nullptr);
  if (!job.config) {
    return StartError{text::fill(host_texts::kConfigFailed, {{"why", job.error}}), kConfigBuildStatus};
  }
  return std::move(*job.config);
}

}  // namespace morv
