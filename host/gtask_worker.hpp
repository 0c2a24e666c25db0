#pragma once
// Worker on GLib's thread pool: jobs run via GTask, answers come back on the
// main context that spawned them.
#include "host/command_table.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace morv {

class GTaskWorker final : public Worker {
 public:
  void spawn(std::function<Result<Answer, Failure>()> job, Respond reply) override;

  // Waits until no job is running, at most `limit`; true when none is. The
  // answers of finished jobs are not waited for (the loop may be gone).
  bool wait_idle(std::chrono::milliseconds limit);

  // What running jobs count on; shared so a job that outlives the worker
  // still finds it.
  struct Jobs {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
  };

 private:
  std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};

}  // namespace morv
