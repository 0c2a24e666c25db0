// Readers of the event and actor JSON forms. They check JSON types only and stop
// at the first problem.
#include "store/event_record.hpp"
#include "store/detail/json_tree.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include <cstdint>
#include <limits>

namespace morv {
namespace {

using Read = Result<void, Refusal>;

// found.type_name() is the JSON library's name for the type found, such as "number" for 1.5 where
// a string was expected.
Refusal wrong_type(const std::string& key, const Json& found, const char* expected) {
  return Refusal{
      text::fill(store_texts::kWrongType, {{"key", key}, {"found", found.type_name()}, {"expected", expected}})};
}

Refusal missing(const std::string& key) { return Refusal{text::fill(store_texts::kMissing, {{"key", key}})}; }

Read read_text(const Json& value, const std::string& key, std::string& into) {
  if (!value.is_string()) return wrong_type(key, value, "a string");
  into = value.get<std::string>();
  return {};
}

Read read_int64(const Json& value, const std::string& key, std::int64_t& into) {
  // 1.0 and 1e0 are floats to the JSON reader, so they are refused here.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Refusal{text::fill(store_texts::kOutOfRange, {{"key", key}, {"value", value.dump()}})};
    }
    into = static_cast<std::int64_t>(number);
    return {};
  }
  // Negative integers reach this point; floats, strings and every other type are refused as the
  // wrong type.
  if (!value.is_number_integer()) return wrong_type(key, value, "a signed 64-bit integer");
  into = value.get<std::int64_t>();
  return {};
}

Read read_causation(const Json& value, std::optional<std::string>& into) {
  // An explicit null clears the value, the same outcome as an absent member.
  if (value.is_null()) {
    into.reset();
    return {};
  }
  if (!value.is_string()) return wrong_type("causationId", value, "a string or null");
  into = value.get<std::string>();
  return {};
}

Read read_actor(const Json& value, Actor& into) {
  auto actor = actor_from_json(value);
  // The actor's own refusal is wrapped so the message says it arose inside the actor.
  if (!actor) return Refusal{text::fill(store_texts::kInActor, {{"why", actor.error().message}})};
  into = std::move(actor).value();
  return {};
}

// The nine members in declared order; `at(i, key)` yields the i-th member or a
// missing-member refusal, the same for the object and the array form.
template <class Lookup>
Result<EventRecord, Refusal> read_members(Lookup at) {
  EventRecord event;
  const Json* value = nullptr;
  // next stores the looked-up member in value, or fails as missing when the lookup gives null;
  // each following read then uses value.
  const auto next = [&](int index, const char* key) -> Read {
    value = at(index, key);
    if (value == nullptr) return missing(key);
    return {};
  };
  Read problem;
  // The short-circuiting || stops at the first failed step and leaves its refusal in problem, so
  // only the earliest problem in member order is reported.
  if (!(problem = next(0, "id")) || !(problem = read_text(*value, "id", event.id)) ||
      !(problem = next(1, "workId")) || !(problem = read_text(*value, "workId", event.work_id)) ||
      !(problem = next(2, "context")) || !(problem = read_text(*value, "context", event.context)) ||
      !(problem = next(3, "type")) || !(problem = read_text(*value, "type", event.type)) ||
      !(problem = next(4, "schemaVersion")) ||
      !(problem = read_int64(*value, "schemaVersion", event.schema_version)) ||
      !(problem = next(5, "at")) || !(problem = read_text(*value, "at", event.at))) {
    return problem.error();
  }
  // causationId is the only optional member: when absent, event.causation_id stays empty instead
  // of a missing-member refusal; in the array form index 6 always exists, so a null there leaves
  // it out.
  if (const Json* causation = at(6, "causationId")) {
    if (!(problem = read_causation(*causation, event.causation_id))) return problem.error();
  }
  if (!(problem = next(7, "actor")) || !(problem = read_actor(*value, event.actor)) ||
      !(problem = next(8, "payload"))) {
    return problem.error();
  }
  // The payload may be any JSON and is copied unchanged, without repair.
  event.payload = json_tree::copy(*value, false);
  return event;
}

Result<Actor, Refusal> actor_of_kind(const Json& kind, const Json* model) {
  if (!kind.is_string()) return wrong_type("kind", kind, "\"user\" or \"ai\"");
  const auto& text = kind.get_ref<const std::string&>();
  // A model beside "user" is ignored in the object form; the array form refuses it by its length
  // instead.
  if (text == "user") return Actor::user();
  if (text != "ai") {
    // kind.dump() keeps the JSON quotes, so the message shows the unknown kind as a quoted string.
    return Refusal{text::fill(store_texts::kUnknownKind, {{"kind", kind.dump()}})};
  }
  if (model == nullptr) return missing("model");
  if (!model->is_string()) return wrong_type("model", *model, "a string");
  return Actor::ai(model->get<std::string>());
}

}  // namespace

Result<Actor, Refusal> actor_from_json(const Json& value) {
  if (value.is_object()) {
    const auto kind = value.find("kind");
    if (kind == value.end()) return missing("kind");
    const auto model = value.find("model");
    return actor_of_kind(*kind, model == value.end() ? nullptr : &*model);
  }
  if (value.is_array()) {
    // An empty array has no kind to read.
    if (value.empty()) return missing("kind");
    const Json& kind = value[0];
    const bool ai = kind.is_string() && kind.get_ref<const std::string&>() == "ai";
    const bool user = kind.is_string() && kind.get_ref<const std::string&>() == "user";
    // Known kinds fix the length: ["ai", model] needs 2 elements and ["user"] needs 1, so ["ai"]
    // is refused with length 1; other kinds pass on to actor_of_kind, which refuses them as the
    // wrong type or an unknown kind.
    const std::size_t wanted = ai ? 2 : 1;
    if ((ai || user) && value.size() != wanted) {
      return Refusal{text::fill(store_texts::kActorLength,
                                {{"length", value.size()}, {"expected", ai ? "[\"ai\", model]" : "[\"user\"]"}})};
    }
    return actor_of_kind(kind, value.size() > 1 ? &value[1] : nullptr);
  }
  return wrong_type("actor", value, "an object or an array");
}

Result<EventRecord, Refusal> event_from_json(const Json& value) {
  if (value.is_object()) {
    // The object form looks members up by key and ignores the index; members beyond the nine are
    // not checked.
    return read_members([&](int, const char* key) -> const Json* {
      const auto found = value.find(key);
      return found == value.end() ? nullptr : &*found;
    });
  }
  if (value.is_array()) {
    // The array form is positional and needs exactly nine elements, so every index read by
    // read_members is in range and never null.
    if (value.size() != 9) {
      return Refusal{text::fill(store_texts::kEventLength, {{"length", value.size()}})};
    }
    return read_members([&](int index, const char*) { return &value[static_cast<std::size_t>(index)]; });
  }
  return wrong_type("event", value, "an object or an array");
}

Result<std::vector<EventRecord>, Refusal> events_from_json(const Json& value) {
  if (!value.is_array()) return wrong_type("events", value, "an array of events");
  std::vector<EventRecord> events;
  events.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto event = event_from_json(value[i]);
    // Reading stops at the first bad event and names its index, such as 2 for the third element.
    if (!event) return Refusal{text::fill(store_texts::kInEvent, {{"index", i}, {"why", event.error().message}})};
    events.push_back(std::move(event).value());
  }
  return events;
}

}  // namespace morv
