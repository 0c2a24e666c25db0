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
    const auto blank = [&](const std::string& text, const char* problem) {
      if (utf8::blank(text)) problems.push_back(prefix + problem);
    };
    blank(event.id, texts::kBlankId);
    blank(event.work_id, texts::kBlankWorkId);
    blank(event.context, texts::kBlankContext);
    blank(event.type, texts::kBlankType);
    blank(event.at, texts::kBlankAt);
    if (event.schema_version < 1) {
      problems.push_back(prefix + texts::kLowSchemaVersion + std::to_string(event.schema_version));
    }
    if (event.actor.is_ai()) blank(event.actor.model(), texts::kBlankModel);
    // Ids are compared exactly as received; blank ones count too.
    if (!seen.insert(event.id).second) problems.push_back(prefix + texts::kRepeatedId + event.id);
  }
  return problems;
}

}  // namespace morv
