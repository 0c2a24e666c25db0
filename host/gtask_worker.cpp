#include "host/gtask_worker.hpp"

#include "host/texts.hpp"
#include "text/fill.hpp"

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

namespace morv {

namespace {

struct Job {
  std::function<Result<Answer, Failure>()> run;
  Respond reply;
  std::shared_ptr<GTaskWorker::Jobs> jobs;
  std::optional<Result<Answer, Failure>> answer;
};

// Counts the job as running for as long as its body runs.
class Running {
 public:
  explicit Running(GTaskWorker::Jobs& jobs) : jobs_(jobs) {}
  ~Running() {
    std::lock_guard lock(jobs_.mutex);
    --jobs_.running;
    jobs_.ended.notify_all();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  GTaskWorker::Jobs& jobs_;
};

Result<Answer, Failure> answer_of(Job& job) {
  Running running(*job.jobs);
  try {
    return job.run();
  } catch (const std::exception& e) {
    return Failure::text(text::fill(host_texts::kWorkerFailedWith, {{"why", e.what()}}));
  } catch (...) {
    return Failure::text(host_texts::kWorkerFailed);
  }
}

void run_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Job*>(data);
  job->answer = answer_of(*job);
  g_task_return_boolean(task, TRUE);
}

// The job is freed here, on the main thread: GLib may drop its last hold on the
// task in the pool thread, and what a reply holds (the page's pending call)
// must not be released there.
void finished(GObject*, GAsyncResult*, gpointer data) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  try {
    job->reply(job->answer ? std::move(*job->answer)
                           : Result<Answer, Failure>(Failure::text(host_texts::kWorkerSilent)));
  } catch (...) {
    // Nothing may escape into the main loop; the reply itself never throws.
  }
}

}  // namespace

void GTaskWorker::spawn(std::function<Result<Answer, Failure>()> job, Respond reply) {
  {
    std::lock_guard lock(jobs_->mutex);
    ++jobs_->running;
  }
  auto* data = new Job{std::move(job), std::move(reply), jobs_, std::nullopt};
  GTask* task = g_task_new(nullptr, nullptr, finished, data);
  g_task_set_task_data(task, data, nullptr);
  g_task_run_in_thread(task, run_in_thread);
  g_object_unref(task);
}

bool GTaskWorker::wait_idle(std::chrono::milliseconds limit) {
  std::unique_lock lock(jobs_->mutex);
  return jobs_->ended.wait_for(lock, limit, [this] { return jobs_->running == 0; });
}

}  // namespace morv
