#pragma once
// The store's own checks of a batch, looser than the interface's: blank texts,
// a text that is not UTF-8, a schema version below 1, an AI without a model,
// an id twice in the batch.
#include "store/event_record.hpp"

#include <string>
#include <vector>

namespace morv {

// Every problem of every event, in order, each prefixed by "[i] "; empty when
// the batch may be stored.
std::vector<std::string> batch_problems(const std::vector<EventRecord>& batch);

}  // namespace morv
