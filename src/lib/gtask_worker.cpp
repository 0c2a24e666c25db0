#include "src/lib/gtask_worker.hpp"

#include <gio/gio.h>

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

void finished(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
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
  GTask* task = g_task_new(nullptr, nullptr, finished, nullptr);
  g_task_set_task_data(task, data, [](gpointer p) { delete static_cast<Job*>(p); });
  g_task_run_in_thread(task, run_in_thread);
  g_object_unref(task);
}

}  // namespace morv
