#pragma once
// One event of the record and who made it, with their JSON forms. The readers
// check only JSON types; the store's append decides whether the content is sound.
#include "base/result.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morv {

using Json = nlohmann::json;

struct Actor {
  struct User {
    bool operator==(const User&) const = default;
  };
  struct Ai {
    std::string model;
    bool operator==(const Ai&) const = default;
  };

  std::variant<User, Ai> who;

  static Actor user() { return Actor{User{}}; }
  static Actor ai(std::string model) { return Actor{Ai{std::move(model)}}; }
  bool is_ai() const { return who.index() == 1; }
  // The AI's model; only meaningful when is_ai().
  const std::string& model() const { return std::get<Ai>(who).model; }

  bool operator==(const Actor&) const = default;
};

struct EventRecord {
  std::string id;
  std::string work_id;
  std::string context;
  std::string type;
  std::int64_t schema_version = 1;
  std::string at;
  std::optional<std::string> causation_id;
  Actor actor = Actor::user();
  Json payload;  // objects keep their members in ascending key order

  bool operator==(const EventRecord&) const = default;
};

// Why a JSON value could not be read; the text names the key, the value found or
// the expected type.
struct Refusal {
  std::string message;
};

// Generic JSON values. Texts that are not valid UTF-8 come out repaired by
// text/'s rule (one U+FFFD per maximal bad part), so writing them never throws.
Json to_json(const Actor& actor);
Json to_json(const EventRecord& event);
Json to_json(const std::vector<EventRecord>& events);

// Compact JSON text with the members in declared order (id, workId, context,
// type, schemaVersion, at, causationId when present, actor, payload).
std::string to_json_text(const EventRecord& event);
std::string to_json_text(const std::vector<EventRecord>& events);

// The payload as stored: compact, members in ascending key order, never throws.
std::string payload_text(const Json& payload);

Result<Actor, Refusal> actor_from_json(const Json& value);
Result<EventRecord, Refusal> event_from_json(const Json& value);
// The first refused element refuses the whole list.
Result<std::vector<EventRecord>, Refusal> events_from_json(const Json& value);

}  // namespace morv
