#include "store/detail/validation.hpp"

#include "store/detail/utf8.hpp"
#include "store/texts.hpp"

#include <string_view>
#include <unordered_set>

namespace morv {

std::vector<std::string> batch_problems(const std::vector<EventRecord>& batch) {
  std::vector<std::string> problems;
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const EventRecord& event = batch[i];
    const std::string prefix = "[" + std::to_string(i) + "] ";
    // A blank text or one that is not UTF-8 (which could never be loaded again).
    const auto text = [&](const std::string& value, const char* name, const char* blank_problem) {
      if (!utf8::valid(value)) {
        problems.push_back(prefix + name + texts::kNotUtf8);
      } else if (blank_problem != nullptr && utf8::blank(value)) {
        problems.push_back(prefix + blank_problem);
      }
    };
    text(event.id, "id", texts::kBlankId);
    text(event.work_id, "workId", texts::kBlankWorkId);
    text(event.context, "context", texts::kBlankContext);
    text(event.type, "type", texts::kBlankType);
    text(event.at, "at", texts::kBlankAt);
    if (event.schema_version < 1) {
      problems.push_back(prefix + texts::kLowSchemaVersion + std::to_string(event.schema_version));
    }
    if (event.causation_id) text(*event.causation_id, "causationId", nullptr);
    if (event.actor.is_ai()) text(event.actor.model(), texts::kModel, texts::kBlankModel);
    // Ids are compared exactly as received; blank ones count too.
    if (!seen.insert(event.id).second) problems.push_back(prefix + texts::kRepeatedId + event.id);
  }
  return problems;
}

}  // namespace morv
