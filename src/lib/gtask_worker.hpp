#pragma once
// Worker on GLib's thread pool: jobs run via GTask, answers come back on the
// main context that spawned them.
#include "src/lib/command_table.hpp"

namespace morv {

class GTaskWorker final : public Worker {
 public:
  void spawn(std::function<Result<Json>()> job, Reply reply) override;
};

}  // namespace morv
