/*
 * Checks a batch before storing: each text member must be valid UTF-8 and most must be non-blank,
 * schema_version must be at least 1, an AI actor's model is checked, and ids must not repeat.
 * Every problem is formatted with its event's index and collected, without stopping at the first.
 */
#include "store/detail/validation.hpp"

#include "store/detail/utf8.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include <string_view>
#include <unordered_set>

namespace morv {

std::vector<std::string> batch_problems(const std::vector<EventRecord>& batch) {
  std::vector<std::string> problems;
  // The views point into the batch's own id strings, which outlive the set.
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const EventRecord& event = batch[i];
    const auto problem = [&](const std::string& what) {
      problems.push_back(text::fill(store_texts::kProblemAt, {{"index", i}, {"problem", what}}));
    };
    // A blank text or one that is not UTF-8 (which could never be loaded again).
    const auto text = [&](const std::string& value, const char* name, const char* blank_problem) {
      // Invalid UTF-8 reports only that problem; the blank test runs on valid text alone, and a
      // null blank_problem, as for causationId, skips it.
      if (!utf8::valid(value)) {
        problem(text::fill(store_texts::kNotUtf8, {{"member", name}}));
      } else if (blank_problem != nullptr && utf8::blank(value)) {
        problem(blank_problem);
      }
    };
    text(event.id, "id", store_texts::kBlankId);
    text(event.work_id, "workId", store_texts::kBlankWorkId);
    text(event.context, "context", store_texts::kBlankContext);
    text(event.type, "type", store_texts::kBlankType);
    text(event.at, "at", store_texts::kBlankAt);
    if (event.schema_version < 1) {
      problem(text::fill(store_texts::kLowSchemaVersion, {{"version", event.schema_version}}));
    }
    if (event.causation_id) text(*event.causation_id, "causationId", nullptr);
    if (event.actor.is_ai()) text(event.actor.model(), store_texts::kModel, store_texts::kBlankModel);
    // Ids are compared exactly as received; blank ones count too.
    if (!seen.insert(event.id).second) problem(text::fill(store_texts::kRepeatedId, {{"id", event.id}}));
  }
  return problems;
}

}  // namespace morv
