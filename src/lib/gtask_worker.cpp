#include "src/lib/gtask_worker.hpp"

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

namespace morv {

namespace {

struct Job {
  std::function<Result<Json>()> run;
  Reply reply;
  std::optional<Result<Json>> answer;
};

void run_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Job*>(data);
  try {
    job->answer = job->run();
  } catch (const std::exception& e) {
    job->answer = Result<Json>(Failure::text(std::string("作業スレッドが失敗した: ") + e.what()));
  } catch (...) {
    job->answer = Result<Json>(Failure::text("作業スレッドが失敗した"));
  }
  g_task_return_boolean(task, TRUE);
}

// The job is freed here, on the main thread: GLib may drop its last hold on the
// task in the pool thread, and what a reply holds (the page's pending call)
// must not be released there.
void finished(GObject*, GAsyncResult*, gpointer data) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  try {
    job->reply(job->answer ? std::move(*job->answer)
                           : Result<Json>(Failure::text("作業スレッドが答えなかった")));
  } catch (...) {
    // Nothing may escape into the main loop; the reply itself never throws.
  }
}

}  // namespace

void GTaskWorker::spawn(std::function<Result<Json>()> job, Reply reply) {
  auto* data = new Job{std::move(job), std::move(reply), std::nullopt};
  GTask* task = g_task_new(nullptr, nullptr, finished, data);
  g_task_set_task_data(task, data, nullptr);
  g_task_run_in_thread(task, run_in_thread);
  g_object_unref(task);
}

}  // namespace morv
